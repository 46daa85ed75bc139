#include <QtTest>

#include "calculation_cases.h"
#include "errors.h"
#include "float_bits.h"
#include "float_mode.h"
#include "head_loss.h"
#include "test_program.h"

#include <array>
#include <cfenv>
#include <cfloat>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#if HEADLOSS_HAS_X87_EXTENDED
#include <xmmintrin.h>
#endif

// A calculator lives in its caller's process: a host that computes in a
// mode of its own (another rounding direction, the x87 at double precision,
// flush-to-zero, its own fault flags, MPFR's exponent range narrowed) gets
// the same bits as a program of its own, and finds its mode as it left it,
// after results and failures alike.
namespace {

// Everything of the processor's and MPFR's mode that a host can tell.
struct HostMode {
    int rounding = std::fegetround();
    int flags = std::fetestexcept(FE_ALL_EXCEPT);
#if HEADLOSS_HAS_X87_EXTENDED
    std::uint16_t x87Control = 0;
    std::uint16_t x87Status = 0;
    unsigned sse = _mm_getcsr();
#elif defined(__aarch64__)
    std::uint64_t fpcr = 0;
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
    long emin = mpfr_get_emin();
    long emax = mpfr_get_emax();
    unsigned mpfrFlags = mpfr_flags_save();
#endif

    HostMode() {
#if HEADLOSS_HAS_X87_EXTENDED
        __asm__ volatile("fnstcw %0" : "=m"(x87Control));
        __asm__ volatile("fnstsw %0" : "=m"(x87Status));
#elif defined(__aarch64__)
        __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
#endif
    }
    friend bool operator==(const HostMode&, const HostMode&) = default;

    QString Text() const {
        QString text = QString::asprintf("rounding %x, flags %x", rounding, flags);
#if HEADLOSS_HAS_X87_EXTENDED
        text += QString::asprintf(", x87 control %04x status %04x, MXCSR %08x", x87Control,
                                  x87Status, sse);
#elif defined(__aarch64__)
        text += QString::asprintf(", FPCR %llx", static_cast<unsigned long long>(fpcr));
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
        text += QString::asprintf(", MPFR exponents %ld..%ld flags %x", emin, emax, mpfrFlags);
#endif
        return text;
    }
};

using SetMode = std::function<void()>;

// What became of a calculation: its text or error, and the record after it.
// Taken without any arithmetic of the test's own, which would compute in
// the host's mode and raise the host's flags.
struct Calculated {
    std::string outcome;
    TCalcState record;
};

Calculated Calculate(Calculator& calculator, const std::array<std::string, 3>& texts) {
    Calculated run;
    try {
        run.outcome = calculator.CalculateHeadLoss(texts[0], texts[1], texts[2]);
    } catch (const Exception& error) {
        run.outcome = std::string(error.ClassName()) + ": " + error.Message();
    }
    run.record = calculator.CalcState();
    return run;
}

QString Text(const Calculated& run) {
    QString text = QString::fromStdString(run.outcome);
    for (const TCalcStateField& field : kCalcStateFields)
        text += QString(" %1 %2").arg(field.name, Hex(run.record.*field.member));
    return text;
}

}  // namespace

Q_DECLARE_METATYPE(SetMode)

class TestHostMode : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { InitFloatMode(); }

    void sameBitsAndHostModeKept_data();
    void sameBitsAndHostModeKept();
};

void TestHostMode::sameBitsAndHostModeKept_data() {
    QTest::addColumn<SetMode>("setMode");

    QTest::newRow("rounding upward") << SetMode([] { std::fesetround(FE_UPWARD); });
    QTest::newRow("rounding downward") << SetMode([] { std::fesetround(FE_DOWNWARD); });
    QTest::newRow("rounding toward zero") << SetMode([] { std::fesetround(FE_TOWARDZERO); });
    QTest::newRow("the host's own fault flags")
        << SetMode([] { std::feraiseexcept(FE_OVERFLOW | FE_INEXACT); });
#if HEADLOSS_HAS_X87_EXTENDED
    // Precision control 10: 53-bit significands, as some Windows runtimes
    // leave the x87; and the SSE unit flushing subnormals to zero.
    QTest::newRow("x87 at double precision") << SetMode([] {
        std::uint16_t word;
        __asm__ volatile("fnstcw %0" : "=m"(word));
        word = static_cast<std::uint16_t>((word & ~0x0300) | 0x0200);
        __asm__ volatile("fldcw %0" : : "m"(word));
    });
    QTest::newRow("flush to zero") << SetMode([] { _mm_setcsr(_mm_getcsr() | 0x8040); });
    QTest::newRow("the host's own x87 flags") << SetMode([] {
        volatile long double third = 1;
        third = third / 3;  // inexact
        volatile long double huge = LDBL_MAX;
        huge = huge * 2;  // overflow
    });
    QTest::newRow("all at once") << SetMode([] {
        std::uint16_t word = 0x0E7F;  // 53 bits, rounding toward zero
        __asm__ volatile("fldcw %0" : : "m"(word));
        _mm_setcsr(0xFFC1);  // flush-to-zero, denormals as zero, toward zero, invalid raised
    });
#elif defined(__aarch64__)
    QTest::newRow("flush to zero") << SetMode([] {
        std::uint64_t fpcr;
        __asm__ volatile("mrs %0, fpcr" : "=r"(fpcr));
        fpcr |= std::uint64_t{1} << 24;
        __asm__ volatile("msr fpcr, %0" : : "r"(fpcr));
    });
#endif
#if HEADLOSS_HAS_SOFT_EXTENDED
    QTest::newRow("MPFR's range narrowed and its flags raised") << SetMode([] {
        mpfr_set_emin(-1000);
        mpfr_set_emax(1000);
        mpfr_set_inexflag();
    });
#endif
}

void TestHostMode::sameBitsAndHostModeKept() {
    QFETCH(SetMode, setMode);

    // Every case of the shared table, results and failures, through one
    // record each way: the host's mode must change neither.
    std::vector<std::array<std::string, 3>> texts;
    for (const CalculationCase& c : CalculationCases())
        texts.push_back({c.flow.toStdString(), c.diameter.toStdString(), c.length.toStdString()});
    Calculator own, hosted;
    std::vector<Calculated> expected, runs;
    for (const auto& row : texts) expected.push_back(Calculate(own, row));
    runs.reserve(texts.size());

    setMode();
    const HostMode before;
    for (const auto& row : texts) runs.push_back(Calculate(hosted, row));
    const HostMode after;
    InitFloatMode();

    QCOMPARE(after.Text(), before.Text());
    QVERIFY(after == before);
    for (std::size_t i = 0; i < expected.size(); ++i) QCOMPARE(Text(runs[i]), Text(expected[i]));
}

TEST_GUILESS_CLASS(TestHostMode)
#include "tst_host_mode.moc"
