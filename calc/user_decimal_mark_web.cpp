#include "user_decimal_mark.h"

#include <emscripten/emscripten.h>

// The decimal separator of the user's language, as JavaScript's Intl formats
// numbers in it: in a browser the browser's language, under Node the
// numeric locale the environment names (LC_ALL, LC_NUMERIC, LANG), as a
// native program reads it. "C", "POSIX" and anything Intl does not know keep
// the full stop, as does a separator that is not one ASCII character.
// clang-format off
EM_JS(int, DecimalMarkOfUserLanguage, (), {
    let language;
    if (typeof process === "object" && process.env) {
        const env = process.env;
        const name = env.LC_ALL || env.LC_NUMERIC || env.LANG || "";
        language = name.split(/[.@]/)[0].replace("_", "-");
        if (language === "" || language === "C" || language === "POSIX") return 46;
    } else if (typeof navigator === "object") {
        language = navigator.language;
    }
    try {
        const mark = new Intl.NumberFormat(language).formatToParts(1.5)
                         .find(part => part.type === "decimal");
        return mark && mark.value.length === 1 && mark.value.charCodeAt(0) < 128
                   ? mark.value.charCodeAt(0) : 46;
    } catch (error) {
        return 46;
    }
});
// clang-format on

char UserDecimalMark() {
    return static_cast<char>(DecimalMarkOfUserLanguage());
}
