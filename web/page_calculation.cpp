// The page's one entry into the calculation. The texts arrive as UTF-8 with
// their lengths, so that any text the user typed or pasted is read whole,
// and the answer goes back the same way.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "errors.h"
#include "head_loss.h"
#include "user_decimal_mark.h"

namespace {

// The worker's calculator, whose record lives as long as the page.
Calculator calculator;
std::string answer;

}  // namespace

// At the page's start and whenever the browser's language changes: reads
// the decimal separator of the user's language and returns it.
extern "C" EMSCRIPTEN_KEEPALIVE int StartCalculator() {
    calculator.SetDecimalMark(UserDecimalMark());
    return calculator.DecimalMark();
}

// One press of 确定: the head loss's text, or the message of the error that
// stopped it as the window shows it (*failed is then 1). The answer stays
// valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* CalculateForPage(
    const char* flow, std::size_t flowBytes, const char* diameter, std::size_t diameterBytes,
    const char* length, std::size_t lengthBytes, std::size_t* answerBytes, int* failed) {
    try {
        answer = calculator.CalculateHeadLoss(std::string_view(flow, flowBytes),
                                              std::string_view(diameter, diameterBytes),
                                              std::string_view(length, lengthBytes));
        *failed = 0;
    } catch (const Exception& error) {
        answer = ShownMessage(error);
        *failed = 1;
    }
    *answerBytes = answer.size();
    return answer.c_str();
}
