#include "application.h"
#include "decimal_mark.h"
#include "float_mode.h"
#include "form1.h"

int main(int argc, char* argv[]) {
    InitFloatMode();
    ReloadDecimalMark();
    TApplication application(argc, argv);
    application.CreateForm(Form1);
    return application.Run();
}
