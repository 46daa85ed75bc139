// The calculation as Python's extension module pipe_head_loss._core: a
// calculator with its own record, one calculation at a time or many rows
// at once with the interpreter's lock released. The package around it
// (pipe_head_loss/__init__.py) turns the texts and errors into Python's.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "double_chars.h"
#include "errors.h"
#include "float_mode.h"
#include "head_loss.h"
#include "project_version.h"

namespace py = pybind11;

namespace {

constexpr std::size_t kQuantities = std::size(kCalcStateFields);
using Quantities = std::array<double, kQuantities>;

Quantities QuantitiesOf(const TCalcState& state) {
    Quantities values;
    for (std::size_t i = 0; i < kQuantities; ++i) values[i] = state.*kCalcStateFields[i].member;
    return values;
}

// A failure as Python raises it: the error's class and the box's message.
using Failure = std::pair<std::string, std::string>;

Failure FailureOf(const Exception& error) {
    return {error.ClassName(), ShownMessage(error)};
}

// One column of a table of rows: texts, or numbers that are written as
// their shortest round-trip texts (any NaN as "nan", as Python writes it).
using Column =
    std::variant<std::vector<std::string>, py::array_t<double>, py::array_t<std::int64_t>>;

class ColumnTexts {
  public:
    explicit ColumnTexts(const Column& column) : column_(column) {
        if (const auto* doubles = std::get_if<py::array_t<double>>(&column))
            doubles_ = doubles->data();
        if (const auto* integers = std::get_if<py::array_t<std::int64_t>>(&column))
            integers_ = integers->data();
    }

    std::size_t size() const {
        return std::visit([](const auto& c) { return static_cast<std::size_t>(c.size()); },
                          column_);
    }

    // The text of row i, valid until the next call.
    std::string_view operator[](std::size_t i) {
        if (doubles_ != nullptr) {
            if (std::isnan(doubles_[i])) return "nan";
            return {buffer_,
                    static_cast<std::size_t>(WriteShortest(buffer_, doubles_[i]) - buffer_)};
        }
        if (integers_ != nullptr) {
            const char* end = std::to_chars(buffer_, buffer_ + sizeof buffer_, integers_[i]).ptr;
            return {buffer_, static_cast<std::size_t>(end - buffer_)};
        }
        return std::get<std::vector<std::string>>(column_)[i];
    }

  private:
    const Column& column_;
    const double* doubles_ = nullptr;
    const std::int64_t* integers_ = nullptr;
    char buffer_[32];
};

// Texts of many rows in one buffer, each ending where ends says.
struct Texts {
    std::string bytes;
    std::vector<std::size_t> ends;

    void Add(std::string_view text) {
        bytes += text;
        ends.push_back(bytes.size());
    }
    // None for an empty text, which no result and no message is.
    py::list ToList() const {
        py::list list(ends.size());
        std::size_t begin = 0;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (ends[i] == begin)
                list[i] = py::none();
            else
                list[i] = py::str(bytes.data() + begin, ends[i] - begin);
            begin = ends[i];
        }
        return list;
    }
};

// A calculator as Python holds it. Python may call it from several threads,
// and its long calls run without the interpreter's lock: one call at a time.
class PyCalculator {
  public:
    explicit PyCalculator(char mark) : calculator_(mark) {}

    char Mark() {
        std::lock_guard lock(mutex_);
        return calculator_.DecimalMark();
    }
    void SetMark(char mark) {
        std::lock_guard lock(mutex_);
        calculator_.SetDecimalMark(mark);
    }
    Quantities State() {
        std::lock_guard lock(mutex_);
        return QuantitiesOf(calculator_.CalcState());
    }

    // (result text, None) or (None, (class, message)), and the record after it.
    std::tuple<std::optional<std::string>, std::optional<Failure>, Quantities> Calculate(
        std::string_view flow, std::string_view diameter, std::string_view length) {
        std::lock_guard lock(mutex_);
        std::optional<std::string> text;
        std::optional<Failure> failure;
        try {
            text = calculator_.CalculateHeadLoss(flow, diameter, length);
        } catch (const Exception& error) {
            failure = FailureOf(error);
        }
        return {std::move(text), std::move(failure), QuantitiesOf(calculator_.CalcState())};
    }

    py::dict CalculateMany(const Column& flows, const Column& diameters, const Column& lengths,
                           bool withState, bool stopAtFailure);

  private:
    std::mutex mutex_;
    Calculator calculator_;
};

// The rows in order through the one record, in one floating-point mode.
// Returns values (NaN for a failed row), texts, messages (None for a row
// that succeeded), the record's quantities after each row when asked, and
// the first failure when the run stops at it.
py::dict PyCalculator::CalculateMany(const Column& flows, const Column& diameters,
                                     const Column& lengths, bool withState, bool stopAtFailure) {
    ColumnTexts flowTexts(flows), diameterTexts(diameters), lengthTexts(lengths);
    const std::size_t rows = flowTexts.size();
    if (diameterTexts.size() != rows || lengthTexts.size() != rows)
        throw py::value_error("the flows, diameters and lengths are of different lengths");

    py::array_t<double> values(static_cast<py::ssize_t>(rows));
    std::vector<py::array_t<double>> state;
    if (withState)
        for (std::size_t q = 0; q < kQuantities; ++q) state.emplace_back(rows);
    double* const value = values.mutable_data();
    std::vector<double*> quantity;
    for (auto& column : state) quantity.push_back(column.mutable_data());

    Texts texts, messages;
    std::optional<std::tuple<std::size_t, Failure, Quantities>> stopped;
    {
        py::gil_scoped_release unlocked;
        std::lock_guard lock(mutex_);
        const FloatMode mode;
        const TCalcState& record = calculator_.CalcState();
        for (std::size_t i = 0; i < rows; ++i) {
            try {
                const std::string text = calculator_.CalculateHeadLoss(
                    mode, flowTexts[i], diameterTexts[i], lengthTexts[i]);
                value[i] = record.HeadLoss;
                texts.Add(text);
                messages.Add({});
            } catch (const Exception& error) {
                value[i] = std::nan("");
                texts.Add({});
                messages.Add(ShownMessage(error));
                if (stopAtFailure) {
                    stopped.emplace(i, FailureOf(error), QuantitiesOf(record));
                    break;
                }
            }
            for (std::size_t q = 0; q < quantity.size(); ++q)
                quantity[q][i] = record.*kCalcStateFields[q].member;
        }
    }

    py::dict outcome;
    outcome["values"] = values;
    outcome["texts"] = texts.ToList();
    outcome["errors"] = messages.ToList();
    if (withState) {
        py::dict columns;
        for (std::size_t q = 0; q < kQuantities; ++q) columns[kCalcStateFields[q].name] = state[q];
        outcome["state"] = columns;
    }
    outcome["stopped"] = stopped ? py::cast(*stopped) : py::none();
    return outcome;
}

}  // namespace

PYBIND11_MODULE(_core, module) {
    module.doc() = "The exact head-loss calculation; use the pipe_head_loss package around it.";
    module.attr("__version__") = kProjectVersion;
    py::list names;
    for (const TCalcStateField& field : kCalcStateFields) names.append(field.name);
    module.attr("QUANTITIES") = py::tuple(names);

    py::class_<PyCalculator>(module, "Calculator")
        .def(py::init<char>(), py::arg("decimal_mark"))
        .def_property("decimal_mark", &PyCalculator::Mark, &PyCalculator::SetMark)
        .def_property_readonly("state", &PyCalculator::State)
        .def("calculate", &PyCalculator::Calculate, py::arg("flow"), py::arg("diameter"),
             py::arg("length"))
        .def("calculate_many", &PyCalculator::CalculateMany, py::arg("flows"), py::arg("diameters"),
             py::arg("lengths"), py::arg("with_state"), py::arg("stop_at_failure"));
}
