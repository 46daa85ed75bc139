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

// Texts of many rows in one buffer, each ending where ends says.
struct Texts {
    std::string bytes;
    std::vector<std::size_t> ends;

    void Add(std::string_view text) {
        bytes += text;
        ends.push_back(bytes.size());
    }
    std::string_view At(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : ends[i - 1];
        return {bytes.data() + begin, ends[i] - begin};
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

// One column of a table of rows: texts, or numbers that are written as
// their shortest round-trip texts (any NaN as "nan", as Python writes it).
// Texts are copied out of their Python objects, which may change once the
// interpreter's lock is released.
using Column = std::variant<Texts, py::array_t<double>, py::array_t<std::int64_t>>;

class ColumnTexts {
  public:
    explicit ColumnTexts(const Column& column) : column_(column) {
        if (const auto* doubles = std::get_if<py::array_t<double>>(&column))
            doubles_ = doubles->data();
        if (const auto* integers = std::get_if<py::array_t<std::int64_t>>(&column))
            integers_ = integers->data();
        if (const auto* texts = std::get_if<Texts>(&column)) texts_ = texts;
    }

    std::size_t size() const {
        if (texts_ != nullptr) return texts_->ends.size();
        if (const auto* doubles = std::get_if<py::array_t<double>>(&column_))
            return static_cast<std::size_t>(doubles->size());
        return static_cast<std::size_t>(std::get<py::array_t<std::int64_t>>(column_).size());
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
        return texts_->At(i);
    }

  private:
    const Column& column_;
    const double* doubles_ = nullptr;
    const std::int64_t* integers_ = nullptr;
    const Texts* texts_ = nullptr;
    char buffer_[32];
};

// The texts of a sequence: each str as it is, anything else as text_of
// (the package's rule for numbers) gives it.
Texts TextsOf(const py::sequence& values, const py::function& textOf) {
    Texts texts;
    const py::ssize_t count = py::len(values);
    texts.ends.reserve(static_cast<std::size_t>(count));
    for (py::ssize_t i = 0; i < count; ++i) {
        py::object value = values[i];
        if (!PyUnicode_Check(value.ptr())) value = textOf(value);
        Py_ssize_t size;
        const char* utf8 = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
        if (utf8 == nullptr) throw py::error_already_set();
        texts.Add({utf8, static_cast<std::size_t>(size)});
    }
    return texts;
}

// A column as the package hands it over: a float64 or int64 array as it
// is, any other sequence as its texts.
Column ColumnOf(const py::object& values, const py::function& textOf) {
    if (py::isinstance<py::array_t<double>>(values)) return values.cast<py::array_t<double>>();
    if (py::isinstance<py::array_t<std::int64_t>>(values))
        return values.cast<py::array_t<std::int64_t>>();
    return TextsOf(values.cast<py::sequence>(), textOf);
}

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

    py::dict CalculateMany(const py::object& flows, const py::object& diameters,
                           const py::object& lengths, const py::function& textOf, bool withState,
                           bool stopAtFailure);

  private:
    std::mutex mutex_;
    Calculator calculator_;
};

// The rows in order through the one record, in one floating-point mode.
// Returns values (NaN for a failed row), texts, messages (None for a row
// that succeeded), the record's quantities after each row when asked, and
// the first failure when the run stops at it.
py::dict PyCalculator::CalculateMany(const py::object& flows, const py::object& diameters,
                                     const py::object& lengths, const py::function& textOf,
                                     bool withState, bool stopAtFailure) {
    const Column flowColumn = ColumnOf(flows, textOf), diameterColumn = ColumnOf(diameters, textOf),
                 lengthColumn = ColumnOf(lengths, textOf);
    ColumnTexts flowTexts(flowColumn), diameterTexts(diameterColumn), lengthTexts(lengthColumn);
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
        std::string text;
        for (std::size_t i = 0; i < rows; ++i) {
            try {
                calculator_.CalculateHeadLoss(mode, flowTexts[i], diameterTexts[i], lengthTexts[i],
                                              text);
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
             py::arg("lengths"), py::arg("text_of"), py::arg("with_state"),
             py::arg("stop_at_failure"));
}
