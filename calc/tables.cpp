#include "tables.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "extended.h"

namespace {

// One straight line of a table, as decimals. The row covers the arguments
// above the previous row's upper bound up to and including its own. Every
// constant is the extended value nearest to its decimal: the results are
// defined with them, not with their nearest doubles. They are read from text
// by the arithmetic's own correctly rounded conversion, because a compiler's
// long double literal is another value where long double is another format.
struct RowText {
    const char* upperBound;
    const char* anchorArgument;
    const char* anchorValue;
    const char* slope;  // fall of the value per unit of the argument
};

template <class Ext>
struct Row {
    Ext upperBound;
    Ext anchorArgument;
    Ext anchorValue;
    Ext slope;
};

// Inner diameter (mm) → specific resistance (s²/m⁶).
constexpr RowText kSpecificResistance[] = {
    {"15.75", "12.5", "32950000", "7428000"},
    {"21.25", "15.75", "8809000", "1302909.09090909"},
    {"27", "21.25", "1643000", "209791.304347826"},
    {"35.75", "27", "436700", "39181.7142857143"},
    {"41", "35.75", "93860", "9396.19047619048"},
    {"50", "41", "44530", "3260"},
    {"53", "50", "15190", "1370"},
    {"68", "53", "11080", "545.8"},
    {"75", "68", "2893", "169.142857142857"},
    {"80.5", "75", "1709", "98.3636363636364"},
    {"100", "80.5", "1168", "41.1641025641026"},
    {"106", "100", "365.3", "16.3166666666667"},
    {"125", "106", "267.4", "8.24210526315789"},
    {"126", "125", "110.8", "4.6"},
    {"131", "126", "106.2", "3.982"},
    {"148", "131", "86.29", "2.43176470588235"},
    {"150", "148", "44.95", "1.55"},
    {"156", "150", "41.85", "1.31666666666667"},
    {"174", "156", "33.95", "0.832777777777778"},
    {"199", "174", "18.96", "0.38748"},
    {"200", "199", "9.273", "0.244"},
    {"225", "200", "9.029", "0.16828"},
    {"250", "225", "4.822", "0.0828"},
    {"253", "250", "2.752", "0.0563333333333333"},
    {"279", "253", "2.583", "0.0403076923076923"},
    {"300", "279", "1.535", "0.0242857142857143"},
    {"305", "300", "1.025", "0.01716"},
    {"331", "305", "0.9392", "0.0127076923076923"},
    {"350", "331", "0.6088", "0.00820526315789474"},
    {"357", "350", "0.4529", "0.00644285714285714"},
    {"400", "357", "0.4078", "0.00429302325581395"},
    {"406", "400", "0.2232", "0.00283333333333333"},
    {"450", "406", "0.2062", "0.00197045454545455"},
    {"500", "450", "0.1195", "0.0010222"},
    {"600", "500", "0.06839", "0.0004237"},
    {"700", "600", "0.02602", "0.0001452"},
    {"800", "700", "0.0115", "0.00005835"},
    {"900", "800", "0.005665", "0.00002631"},
    {"1000", "900", "0.003034", "0.00001298"},
    {"1200", "1000", "0.001736", "0.0000053775"},
    {"1400", "1200", "0.0006605", "0.0000018435"},
    {"1500", "1400", "0.0002918", "0.0000008"},
};
constexpr double kSpecificResistanceBeyond = 0.0001;  // above 1500 mm

// Mean velocity (m/s) → correction factor.
constexpr RowText kCorrection[] = {
    {"0.4", "0.2", "1.41", "1.05"},  {"0.6", "0.4", "1.2", "0.5"},  {"0.7", "0.6", "1.1", "0.15"},
    {"0.8", "0.7", "1.085", "0.25"}, {"0.9", "0.8", "1.06", "0.2"}, {"1", "0.9", "1.04", "0.1"},
    {"1.2", "1", "1.03", "0.15"},
};
constexpr double kCorrectionBeyond = 1.0;  // above 1.2 m/s

template <class Ext>
Ext Constant(const char* decimal) {
    return *Ext::FromDecimal(decimal);  // every constant lies well inside the range
}

template <class Ext, std::size_t N>
std::array<Row<Ext>, N> Rows(const RowText (&texts)[N]) {
    std::array<Row<Ext>, N> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = {Constant<Ext>(texts[i].upperBound), Constant<Ext>(texts[i].anchorArgument),
                   Constant<Ext>(texts[i].anchorValue), Constant<Ext>(texts[i].slope)};
    return rows;
}

// The first row whose upper bound is at least x gives the line. The
// comparison is between the double x and the bound's extended value, which
// decides the rows of doubles next to inexact bounds such as 0.4 or 1.2.
// Below the first row's anchor its line goes on rising without limit.
template <class Ext>
double Interpolate(std::span<const Row<Ext>> table, double beyond, double x) {
    const Ext argument = x;
    const auto row = std::partition_point(
        table.begin(), table.end(), [&](const Row<Ext>& r) { return r.upperBound < argument; });
    if (row == table.end()) return beyond;
    const Ext offset = argument - row->anchorArgument;
    const Ext fall = offset * row->slope;
    return (row->anchorValue - fall).ToDouble();
}

}  // namespace

template <class Ext>
double LookupSpecificResistance(double diameter) {
    static const auto rows = Rows<Ext>(kSpecificResistance);
    return Interpolate<Ext>(rows, kSpecificResistanceBeyond, diameter);
}

template <class Ext>
double LookupCorrection(double velocity) {
    static const auto rows = Rows<Ext>(kCorrection);
    return Interpolate<Ext>(rows, kCorrectionBeyond, velocity);
}

#if HEADLOSS_HAS_X87_EXTENDED
template double LookupSpecificResistance<X87Extended>(double);
template double LookupCorrection<X87Extended>(double);
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
template double LookupSpecificResistance<SoftExtended>(double);
template double LookupCorrection<SoftExtended>(double);
#endif
