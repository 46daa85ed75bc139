#include "tables.h"

#include <algorithm>
#include <span>

namespace {

// One straight line of a table. The row covers the arguments above the
// previous row's upper bound up to and including its own. Every constant is
// the extended value nearest to its decimal: the results are defined with
// them, not with their nearest doubles.
struct Row {
    long double upperBound;
    long double anchorArgument;
    long double anchorValue;
    long double slope;  // fall of the value per unit of the argument
};

// Inner diameter (mm) → specific resistance (s²/m⁶).
constexpr Row kSpecificResistance[] = {
    {15.75L, 12.5L, 32950000.0L, 7428000.0L},
    {21.25L, 15.75L, 8809000.0L, 1302909.09090909L},
    {27.0L, 21.25L, 1643000.0L, 209791.304347826L},
    {35.75L, 27.0L, 436700.0L, 39181.7142857143L},
    {41.0L, 35.75L, 93860.0L, 9396.19047619048L},
    {50.0L, 41.0L, 44530.0L, 3260.0L},
    {53.0L, 50.0L, 15190.0L, 1370.0L},
    {68.0L, 53.0L, 11080.0L, 545.8L},
    {75.0L, 68.0L, 2893.0L, 169.142857142857L},
    {80.5L, 75.0L, 1709.0L, 98.3636363636364L},
    {100.0L, 80.5L, 1168.0L, 41.1641025641026L},
    {106.0L, 100.0L, 365.3L, 16.3166666666667L},
    {125.0L, 106.0L, 267.4L, 8.24210526315789L},
    {126.0L, 125.0L, 110.8L, 4.6L},
    {131.0L, 126.0L, 106.2L, 3.982L},
    {148.0L, 131.0L, 86.29L, 2.43176470588235L},
    {150.0L, 148.0L, 44.95L, 1.55L},
    {156.0L, 150.0L, 41.85L, 1.31666666666667L},
    {174.0L, 156.0L, 33.95L, 0.832777777777778L},
    {199.0L, 174.0L, 18.96L, 0.38748L},
    {200.0L, 199.0L, 9.273L, 0.244L},
    {225.0L, 200.0L, 9.029L, 0.16828L},
    {250.0L, 225.0L, 4.822L, 0.0828L},
    {253.0L, 250.0L, 2.752L, 0.0563333333333333L},
    {279.0L, 253.0L, 2.583L, 0.0403076923076923L},
    {300.0L, 279.0L, 1.535L, 0.0242857142857143L},
    {305.0L, 300.0L, 1.025L, 0.01716L},
    {331.0L, 305.0L, 0.9392L, 0.0127076923076923L},
    {350.0L, 331.0L, 0.6088L, 0.00820526315789474L},
    {357.0L, 350.0L, 0.4529L, 0.00644285714285714L},
    {400.0L, 357.0L, 0.4078L, 0.00429302325581395L},
    {406.0L, 400.0L, 0.2232L, 0.00283333333333333L},
    {450.0L, 406.0L, 0.2062L, 0.00197045454545455L},
    {500.0L, 450.0L, 0.1195L, 0.0010222L},
    {600.0L, 500.0L, 0.06839L, 0.0004237L},
    {700.0L, 600.0L, 0.02602L, 0.0001452L},
    {800.0L, 700.0L, 0.0115L, 0.00005835L},
    {900.0L, 800.0L, 0.005665L, 0.00002631L},
    {1000.0L, 900.0L, 0.003034L, 0.00001298L},
    {1200.0L, 1000.0L, 0.001736L, 0.0000053775L},
    {1400.0L, 1200.0L, 0.0006605L, 0.0000018435L},
    {1500.0L, 1400.0L, 0.0002918L, 0.0000008L},
};
constexpr double kSpecificResistanceBeyond = 0.0001;  // above 1500 mm

// Mean velocity (m/s) → correction factor.
constexpr Row kCorrection[] = {
    {0.4L, 0.2L, 1.41L, 1.05L},
    {0.6L, 0.4L, 1.2L, 0.5L},
    {0.7L, 0.6L, 1.1L, 0.15L},
    {0.8L, 0.7L, 1.085L, 0.25L},
    {0.9L, 0.8L, 1.06L, 0.2L},
    {1.0L, 0.9L, 1.04L, 0.1L},
    {1.2L, 1.0L, 1.03L, 0.15L},
};
constexpr double kCorrectionBeyond = 1.0;  // above 1.2 m/s

// The first row whose upper bound is at least x gives the line. The
// comparison is between the double x and the bound's extended value, which
// decides the rows of doubles next to inexact bounds such as 0.4 or 1.2.
// Below the first row's anchor its line goes on rising without limit.
double Interpolate(std::span<const Row> table, double beyond, double x) {
    const long double argument = x;
    const auto row = std::partition_point(table.begin(), table.end(),
                                          [&](const Row& r) { return r.upperBound < argument; });
    if (row == table.end()) return beyond;
    const long double offset = argument - row->anchorArgument;
    const long double fall = offset * row->slope;
    return static_cast<double>(row->anchorValue - fall);
}

}  // namespace

double LookupSpecificResistance(double diameter) {
    return Interpolate(kSpecificResistance, kSpecificResistanceBeyond, diameter);
}

double LookupCorrection(double velocity) { return Interpolate(kCorrection, kCorrectionBeyond, velocity); }
