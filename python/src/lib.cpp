// The Python extension module `kelto`: module set-up, argument parsing, the
// classes DctPlan and DctPlan2D and the one-shot function dct. The transform
// library does all numeric work; this file turns Python calls into plans,
// checks NumPy arrays, and turns library failures into Python exceptions.
//
// Nothing that a caller can pass may stop or hang the interpreter: every call
// into the library is guarded, so an internal stop (kelto::Panic) becomes
// kelto.InternalError and a failed allocation becomes MemoryError.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

// Hides the NumPy API deprecated since 1.7, so arrays are read only through accessors such as
// PyArray_NDIM, PyArray_DIM and PyArray_DATA on PyArrayObject.
#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
// The NumPy header defines its own import routine, which this module replaces
// (it reaches the array API through numpy._core.multiarray instead).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <numpy/arrayobject.h>
#pragma GCC diagnostic pop

#include <cstdint>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "aligned_buffer.h"
#include "error.h"
#include "executor.h"
#include "kind_names.h"
#include "panic.h"
#include "planner.h"
#include "two_dims.h"

namespace {

using kelto::DctError;
using kelto::ExecutorHandle;
using kelto::NamedKind;
using kelto::Scaling;
using kelto::Status;

// Chooses which of the two handles in a HandlePair is filled, and every call dispatches on it to
// the float or the double instantiation of its helpers.
enum class Precision : std::uint8_t { F32 = 0, F64 = 1 };

// ---------------------------------------------------------------------------
// Small helpers

// Owning reference to a Python object.
class Ref {
public:
    // An empty Ref holds null, which the destructor and operator bool both accept.
    Ref() = default;
    // Takes over a reference the caller already owns, such as the new reference a CPython call
    // returns; null is allowed and marks a failed call.
    explicit Ref(PyObject* p) : p_(p) {}
    // Copying is refused so that one owned reference is never decremented twice.
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    // Py_XDECREF ignores null, so an empty or released Ref destroys without effect.
    ~Ref() { Py_XDECREF(p_); }
    // Drops the reference held so far before taking the new one, so assigning nullptr just lets go
    // early, as dct_typed does with the converted array.
    Ref& operator=(PyObject* p) {
        Py_XDECREF(p_);
        p_ = p;
        return *this;
    }
    PyObject* get() const { return p_; }
    // Hands the reference to the caller and leaves the Ref empty, which is how an entry point
    // returns an object it built only once every later step has succeeded.
    PyObject* release() { return std::exchange(p_, nullptr); }
    explicit operator bool() const { return p_ != nullptr; }

private:
    PyObject* p_ = nullptr;
};

// Decimal text of a number that may exceed 64 bits (doubled plan lengths).
std::string decimal(unsigned __int128 v) {
    // Zero needs its own case because the loop below would not run and would leave the text empty.
    if (v == 0) return "0";
    std::string out;
    // Digits come out least significant first and each is inserted at the front; for v = 120 the
    // text grows "0", "20", "120".
    while (v != 0) {
        out.insert(out.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    return out;
}

// The exact match for 64-bit values such as plan lengths, so these skip the 128-bit loop.
std::string decimal(std::uint64_t v) { return std::to_string(v); }

// Raises `type` with a message given as UTF-8 bytes (which may come from the
// caller's own strings).
void raise(PyObject* type, const char* data, std::size_t size) noexcept {
    // Malformed UTF-8 becomes U+FFFD instead of failing; if decoding itself fails (for example out
    // of memory), that error is the one left pending.
    PyObject* text = PyUnicode_DecodeUTF8(data, static_cast<Py_ssize_t>(size), "replace");
    if (text == nullptr) return;
    // PyErr_SetObject takes its own reference to the text, so the local one is released below.
    PyErr_SetObject(type, text);
    Py_DECREF(text);
}

void raise(PyObject* type, const std::string& message) { raise(type, message.data(), message.size()); }

// Raises with the text of a C++ exception without allocating on the C++ side.
void raise_what(PyObject* type, const char* what) noexcept { raise(type, what, std::strlen(what)); }

// Returns a new str, or null with the exception set; repr and the text getters return its result
// directly.
PyObject* from_utf8(const std::string& s) {
    return PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "replace");
}

// ---------------------------------------------------------------------------
// Process-wide objects: created once, under the interpreter lock (or the
// cell's own mutex where there is no such lock), and kept for the process.

struct Cell {
    // Set once by get_cell and never released, so the object lives for the rest of the process.
    PyObject* value = nullptr;
#ifdef Py_GIL_DISABLED
    // Only free-threaded builds need this lock: there the interpreter lock no longer orders two
    // threads that both find the cell empty.
    PyMutex mutex = {0};
#endif
};

// If `make` returns null, the cell stays empty, the exception `make` set stays pending, and the
// next call tries again; the returned pointer is borrowed, since the cell keeps the reference.
template <class Make>
PyObject* get_cell(Cell& cell, Make make) {
#ifdef Py_GIL_DISABLED
    PyMutex_Lock(&cell.mutex);
#endif
    if (cell.value == nullptr) cell.value = make();
    PyObject* v = cell.value;
#ifdef Py_GIL_DISABLED
    PyMutex_Unlock(&cell.mutex);
#endif
    return v;
}

// Created on first use, by module_exec or by the first failure that needs it. Because its base is
// BaseException, a caller's `except Exception` does not catch it.
PyObject* internal_error_type() {
    static Cell cell;
    return get_cell(cell, [] {
        return PyErr_NewExceptionWithDoc(
            "kelto.InternalError",
            "An internal consistency check of the transform library failed. Derived from BaseException "
            "because it signals a defect of the library, not a bad argument.",
            PyExc_BaseException, nullptr);
    });
}

// Sets the Python exception for the C++ exception being handled. Call only
// from inside a catch block.
void raise_current_exception() noexcept {
    // Rethrows the exception being handled so the handlers below can tell its type; with no
    // exception being handled, `throw;` calls std::terminate. Handlers are tried in order, so the
    // specific cases come before std::exception.
    try {
        throw;
    } catch (const kelto::Panic& p) {
        PyObject* type = internal_error_type();
        // If the class cannot be created, the exception from that attempt stays pending in place
        // of this one.
        if (type == nullptr) return;
        raise_what(type, p.what());
    } catch (const std::bad_alloc&) {
        // PyErr_NoMemory sets MemoryError and needs no allocation on the C++ side.
        PyErr_NoMemory();
    } catch (const std::length_error&) {
        // A container asked for more elements than it can hold: a size that
        // cannot be allocated.
        PyErr_NoMemory();
    } catch (const std::exception& e) {
        PyObject* type = internal_error_type();
        if (type == nullptr) return;
        raise_what(type, e.what());
    } catch (...) {
        PyObject* type = internal_error_type();
        if (type == nullptr) return;
        raise_what(type, "unknown internal failure");
    }
}

// Failures the library reports through Status or a planner result become ValueError carrying the
// library's own message.
void raise_dct_error(const std::string& message) { raise(PyExc_ValueError, message); }

// Runs `f` (returning Status) and turns a failure into a pending Python
// exception. With `unlocked` the interpreter lock is released for the call;
// the caller keeps every memory region it touches alive.
template <class F>
bool run_guarded(bool unlocked, F&& f) {
    // The message and the exception are only captured inside `body`; Python exceptions are raised
    // after the interpreter lock is held again, because setting one needs the lock.
    std::optional<std::string> failure;
    std::exception_ptr thrown;
    // `body` catches everything, so no C++ exception leaves the region between
    // Py_BEGIN_ALLOW_THREADS and Py_END_ALLOW_THREADS, which would skip taking the lock back.
    auto body = [&] {
        try {
            Status st = f();
            if (!st) failure = kelto::dct_error_message(st.error());
        } catch (...) {
            thrown = std::current_exception();
        }
    };
    if (unlocked) {
        // clang-format off
        Py_BEGIN_ALLOW_THREADS
        body();
        Py_END_ALLOW_THREADS
        // clang-format on
    } else {
        body();
    }
    // A thrown exception takes precedence over a failed Status; the two cannot both be set, since
    // a throw skips the Status check.
    if (thrown) {
        try {
            // Rethrown inside a try so raise_current_exception runs within a catch block, as it
            // requires.
            std::rethrow_exception(thrown);
        } catch (...) {
            raise_current_exception();
        }
        return false;
    }
    if (failure) {
        raise_dct_error(*failure);
        return false;
    }
    return true;
}

// Scratch of the module's calls: one buffer per thread and sample type, kept
// between calls and grown when a call needs more, so that a steady stream of
// calls allocates nothing, while threads running at once never share one.
// The executors do not depend on what a scratch holds on entry.
template <class T>
kelto::DctResult<std::span<T>> thread_scratch(std::uint64_t count) {
    // One buffer per thread and per T, living as long as the thread; it only grows and is never
    // shrunk.
    thread_local kelto::AlignedBuffer<T> buffer;
    // A buffer at least as large is reused through first(count): with 4000 elements held, a call
    // needing 500 gets the first 500 and allocates nothing.
    if (buffer.size() < count) {
        // Freeing first keeps the peak at the new size alone; growing from 1000 to 4000 elements
        // never holds 5000 at once.
        buffer = kelto::AlignedBuffer<T>();  // the old one need not outlive the new one's allocation
        auto grown = kelto::AlignedBuffer<T>::zeroed(count);
        // On failure the thread's buffer is left empty and the error goes back as a Status, so the
        // next call simply tries to allocate again.
        if (!grown) return std::unexpected(grown.error());
        buffer = std::move(*grown);
    }
    return buffer.span().first(static_cast<std::size_t>(count));
}

// `execute` and `execute_out_of_place` of a plan, with the thread's scratch.
template <class Exec, class T>
Status run_in_place(const Exec& exec, std::span<T> buffer) {
    // The executor names the scratch size it needs; an allocation failure returns as a failed
    // Status that run_guarded turns into ValueError.
    auto scratch = thread_scratch<T>(exec.scratch_length());
    if (!scratch) return std::unexpected(scratch.error());
    return exec.execute_with_scratch(buffer, *scratch);
}

// Same as run_in_place, for executors that read `input` and write a separate `output`.
template <class Exec, class T>
Status run_out_of_place(const Exec& exec, std::span<const T> input, std::span<T> output) {
    auto scratch = thread_scratch<T>(exec.scratch_length());
    if (!scratch) return std::unexpected(scratch.error());
    return exec.execute_out_of_place_with_scratch(input, output, *scratch);
}

// Each entry point that CPython calls wraps its body in this pair, so no C++ exception reaches the
// interpreter; BEGIN opens the try block and END closes it.
#define KELTO_ENTRY_BEGIN try {
// `fail` is the entry point's error value: nullptr for functions returning an object, -1 for
// module_exec.
#define KELTO_ENTRY_END(fail)       \
    }                               \
    catch (...) {                   \
        raise_current_exception();  \
        return fail;                \
    }

// ---------------------------------------------------------------------------
// NumPy array API, reached through numpy._core.multiarray (numpy.core on
// NumPy 1.x).

int import_numpy_api() {
    // PyArray_API is the NumPy headers' function table; once it is set, a later module_exec reuses
    // it without importing again.
    if (PyArray_API != nullptr) return 0;
    Ref mod(PyImport_ImportModule("numpy._core.multiarray"));
    // Only a missing module triggers the NumPy 1.x fallback; any other import error is left
    // pending and returned.
    if (!mod && PyErr_ExceptionMatches(PyExc_ModuleNotFoundError)) {
        PyErr_Clear();
        mod = PyImport_ImportModule("numpy.core.multiarray");
    }
    if (!mod) return -1;
    Ref capsule(PyObject_GetAttrString(mod.get(), "_ARRAY_API"));
    if (!capsule) return -1;
    if (!PyCapsule_CheckExact(capsule.get())) {
        PyErr_SetString(PyExc_RuntimeError, "_ARRAY_API is not PyCapsule object");
        return -1;
    }
    // The capsule holds the table of NumPy C API functions; every PyArray_* call in this file goes
    // through it.
    auto api = static_cast<void**>(PyCapsule_GetPointer(capsule.get(), nullptr));
    if (api == nullptr) return -1;
    PyArray_API = api;
    // A module built against a newer ABI than the running NumPy is refused, and the table is reset
    // so a later attempt starts over.
    if (NPY_VERSION < PyArray_GetNDArrayCVersion()) {
        PyErr_Format(PyExc_RuntimeError, "module compiled against ABI version 0x%x but this version of numpy is 0x%x",
                     static_cast<int>(NPY_VERSION), static_cast<int>(PyArray_GetNDArrayCVersion()));
        PyArray_API = nullptr;
        return -1;
    }
    const int feature = static_cast<int>(PyArray_GetNDArrayCFeatureVersion());
    // The running NumPy must offer at least the C API feature level this module was compiled for,
    // or functions it calls could be missing.
    if (NPY_FEATURE_VERSION > feature) {
        PyErr_Format(PyExc_RuntimeError,
                     "module was compiled against NumPy C-API version 0x%x but the running NumPy has C-API "
                     "version 0x%x",
                     static_cast<int>(NPY_FEATURE_VERSION), feature);
        PyArray_API = nullptr;
        return -1;
    }
    // Records the running feature version, which the NumPy 2 headers consult for accessors that
    // differ between versions.
    PyArray_RUNTIME_VERSION = feature;
    // The module assumes a little-endian host; as_vector's native-order test depends on that.
    if (PyArray_GetEndianness() != NPY_CPU_LITTLE) {
        PyErr_SetString(PyExc_RuntimeError, "numpy reports a byte order other than the one this module was built for");
        PyArray_API = nullptr;
        return -1;
    }
    return 0;
}

template <class T>
constexpr int numpy_type() {
    return std::is_same_v<T, float> ? NPY_FLOAT : NPY_DOUBLE;
}

template <class T>
constexpr const char* dtype_name() {
    return std::is_same_v<T, float> ? "float32" : "float64";
}

// A one-dimensional array of exactly T in native byte order, or null.
template <class T>
PyArrayObject* as_vector(PyObject* obj) {
    // Nothing is converted: PyArray_Check admits ndarray and its subclasses, then dimension count,
    // exact dtype and native byte order must all match. The pointer is borrowed and no exception
    // is set on refusal.
    if (!PyArray_Check(obj)) return nullptr;
    auto arr = reinterpret_cast<PyArrayObject*>(obj);
    if (PyArray_NDIM(arr) != 1) return nullptr;
    if (PyArray_TYPE(arr) != numpy_type<T>()) return nullptr;
    if (!PyArray_ISNOTSWAPPED(arr)) return nullptr;
    return arr;
}

// Dimension 0 of a 1-D array; NumPy dimensions are never negative, so the cast keeps the value.
std::uint64_t element_count(PyArrayObject* arr) { return static_cast<std::uint64_t>(PyArray_DIM(arr, 0)); }

// Aligned, contiguous and backed by memory (tested only for non-empty arrays).
bool is_usable(PyArrayObject* arr) {
    // For a one-dimensional array C- and Fortran-contiguity both mean a stride of one element, so
    // either flag accepts the same arrays; empty arrays skip this test, as their flags and data
    // pointer need not meet it.
    return PyArray_ISALIGNED(arr) && (PyArray_IS_C_CONTIGUOUS(arr) || PyArray_IS_F_CONTIGUOUS(arr)) &&
           PyArray_DATA(arr) != nullptr;
}

template <class T>
std::span<T> elements(PyArrayObject* arr) {
    // Precondition: `arr` has passed as_vector<T>, so it is 1-D with elements of T.
    const auto n = static_cast<std::size_t>(PyArray_DIM(arr, 0));
    // An empty array yields an empty span, so its data pointer, which may be null, is never
    // wrapped.
    if (n == 0) return {};
    return {static_cast<T*>(PyArray_DATA(arr)), n};
}

// Whether two element runs share any byte.
template <class T>
bool overlaps(std::span<const T> a, std::span<const T> b) {
    // Treats each run as the half-open byte range [start, end); the ranges meet when each begins
    // before the other ends. Four doubles at 0x1000 end at 0x1020: a run starting at 0x1018
    // overlaps, one starting at 0x1020 does not.
    if (a.empty() || b.empty()) return false;
    const auto a0 = reinterpret_cast<std::uintptr_t>(a.data());
    const auto b0 = reinterpret_cast<std::uintptr_t>(b.data());
    const auto a1 = a0 + a.size_bytes();
    const auto b1 = b0 + b.size_bytes();
    return a0 < b1 && b0 < a1;
}

// A new one-dimensional array of T, zero-filled unless the caller overwrites
// every element at once.
template <class T>
PyObject* new_vector(unsigned __int128 count, bool zeroed = true) {
    // The count is 128 bits wide because an IMDCT output of 2N can exceed 64 bits; any count whose
    // byte size would pass NPY_MAX_INTP (NPY_MAX_INTP / 8 elements for double) becomes MemoryError
    // before NumPy is asked.
    if (count > static_cast<unsigned __int128>(NPY_MAX_INTP / static_cast<npy_intp>(sizeof(T)))) {
        return PyErr_NoMemory();
    }
    npy_intp dims[1] = {static_cast<npy_intp>(count)};
    // Returns a new reference, or null with the exception NumPy set.
    return zeroed ? PyArray_ZEROS(1, dims, numpy_type<T>(), 0) : PyArray_EMPTY(1, dims, numpy_type<T>(), 0);
}

// How the checks of an array argument name it in their messages.
struct ArrayRole {
    // Appended to the common type message, so input and output arrays are told apart in the error.
    const char* expected_suffix;  // after "Expected a 1-D float64 numpy array"
    const char* not_contiguous;   // RuntimeError of an array the executors cannot use
    // With null the array is only read and its writeability is not checked.
    const char* read_only;        // ValueError of a read-only array; null for one only read
};

// The in-place array is both read and written, so it gets the read-only check too.
constexpr ArrayRole kInPlaceArray = {"", "Array must be C-contiguous", "Array is read-only"};
constexpr ArrayRole kInputArray = {" for input", "Input must be C-contiguous", nullptr};
constexpr ArrayRole kOutputArray = {" for output", "Output must be C-contiguous", "Output array is read-only"};

// `obj` as a one-dimensional array of T with `expected` elements that the
// executors can use, or null with the exception set. `length_message(n)`
// words the ValueError of an array of n elements.
template <class T, class LengthMessage>
PyArrayObject* checked_vector(PyObject* obj, const ArrayRole& role, unsigned __int128 expected,
                              LengthMessage length_message) {
    // Checks run in the order type and shape, length, usability and writeability, and the first
    // failing one sets the exception; a wrong dtype is thus reported before a wrong length.
    PyArrayObject* arr = as_vector<T>(obj);
    if (arr == nullptr) {
        raise(PyExc_ValueError,
              std::string("Expected a 1-D ") + dtype_name<T>() + " numpy array" + role.expected_suffix);
        return nullptr;
    }
    const std::uint64_t n = element_count(arr);
    // `expected` is 128 bits wide: an input of 2N that exceeds 64 bits can never equal an element
    // count, so it ends in the length error and never wraps to a small number. For an mdct plan of
    // length 5, an array of 8 reads "Plan expects input length 10, got 8".
    if (n != expected) {
        raise(PyExc_ValueError, length_message(n));
        return nullptr;
    }
    if (n != 0 && !is_usable(arr)) {
        // This failure is a RuntimeError, while the other checks raise ValueError.
        PyErr_SetString(PyExc_RuntimeError, role.not_contiguous);
        return nullptr;
    }
    if (role.read_only != nullptr && !PyArray_ISWRITEABLE(arr)) {
        PyErr_SetString(PyExc_ValueError, role.read_only);
        return nullptr;
    }
    return arr;
}

// Runs `exec` from `source` into a new array of `count` elements and returns
// that array, or null with the exception set.
template <class T, class Exec>
PyObject* run_into_new_vector(const Exec& exec, std::span<const T> source, unsigned __int128 count, bool unlocked) {
    // The new array is zero-filled and stays owned by `fresh` until the run succeeds; on any
    // failure the Ref drops it.
    Ref fresh(new_vector<T>(count));
    if (!fresh) return nullptr;
    std::span<T> target = elements<T>(reinterpret_cast<PyArrayObject*>(fresh.get()));
    // With `unlocked` the lock is released; `target` belongs to a new array no other code has
    // seen, and the caller keeps `source` alive.
    if (!run_guarded(unlocked, [&] { return run_out_of_place(exec, source, target); })) return nullptr;
    return fresh.release();
}

// ---------------------------------------------------------------------------
// Argument extraction, in the manner of CPython's own functions.

struct Signature {
    // Used in the TypeError messages.
    const char* function;
    // Parameter names in positional order; entries 0 .. `required` - 1 are mandatory, and `count`
    // is also the largest number of positional arguments accepted.
    const char* const* names;
    int count;
    int required;
};

// Finds the slot by name with a linear search; a name whose slot is already filled, by position or
// by an earlier keyword, raises TypeError. The value is stored borrowed.
bool bind_keyword(const Signature& sig, PyObject* name, PyObject* value, PyObject** out) {
    if (!PyUnicode_Check(name)) {
        PyErr_Format(PyExc_TypeError, "%s() keywords must be strings", sig.function);
        return false;
    }
    for (int i = 0; i < sig.count; ++i) {
        if (PyUnicode_CompareWithASCIIString(name, sig.names[i]) == 0) {
            if (out[i] != nullptr) {
                PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", sig.function,
                             sig.names[i]);
                return false;
            }
            out[i] = value;
            return true;
        }
    }
    PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", sig.function, name);
    return false;
}

// Clears every slot first, so optional arguments the caller left out read as null, which the
// callers test for.
bool bind_positional(const Signature& sig, PyObject* const* args, Py_ssize_t nargs, PyObject** out) {
    for (int i = 0; i < sig.count; ++i) out[i] = nullptr;
    // For example, execute_into given three positional values raises "execute_into() takes at most
    // 2 arguments (3 given)".
    if (nargs > sig.count) {
        PyErr_Format(PyExc_TypeError, "%s() takes at most %d argument%s (%zd given)", sig.function, sig.count,
                     sig.count == 1 ? "" : "s", nargs);
        return false;
    }
    for (Py_ssize_t i = 0; i < nargs; ++i) out[i] = args[i];
    return true;
}

// Only the first `required` slots are checked; the first missing one is reported with its 1-based
// position.
bool check_required(const Signature& sig, PyObject** out) {
    for (int i = 0; i < sig.required; ++i) {
        if (out[i] == nullptr) {
            PyErr_Format(PyExc_TypeError, "%s() missing required argument '%s' (pos %d)", sig.function,
                         sig.names[i], i + 1);
            return false;
        }
    }
    return true;
}

// Fast-call form: keyword values follow the positional ones in `args`.
bool parse_fast(const Signature& sig, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyObject** out) {
    // Strips the PY_VECTORCALL_ARGUMENTS_OFFSET flag bit from the count so it can be used as a
    // number.
    nargs = PyVectorcall_NARGS(nargs);
    if (!bind_positional(sig, args, nargs, out)) return false;
    if (kwnames != nullptr) {
        // The keyword values sit in `args` right after the positional ones, in the order of
        // `kwnames`.
        const Py_ssize_t nkw = PyTuple_GET_SIZE(kwnames);
        for (Py_ssize_t k = 0; k < nkw; ++k) {
            if (!bind_keyword(sig, PyTuple_GET_ITEM(kwnames, k), args[nargs + k], out)) return false;
        }
    }
    return check_required(sig, out);
}

// Tuple-and-dict form (constructors and the call slot).
bool parse_tuple(const Signature& sig, PyObject* args, PyObject* kwargs, PyObject** out) {
    // `items` points into the tuple's own storage and is null for an empty tuple, which
    // bind_positional then never reads.
    const Py_ssize_t nargs = PyTuple_GET_SIZE(args);
    PyObject* const* items = nargs > 0 ? &PyTuple_GET_ITEM(args, 0) : nullptr;
    if (!bind_positional(sig, items, nargs, out)) return false;
    if (kwargs != nullptr) {
        Py_ssize_t pos = 0;
        PyObject* key;
        PyObject* value;
        while (PyDict_Next(kwargs, &pos, &key, &value)) {
            if (!bind_keyword(sig, key, value, out)) return false;
        }
    }
    return check_required(sig, out);
}

// Accepts str and its subclasses and copies the UTF-8 text, embedded NULs included, since the size
// is used. A string PyUnicode_AsUTF8AndSize cannot encode, such as one with a lone surrogate,
// fails with the exception it sets.
bool get_text(const char* function, const char* name, PyObject* obj, std::string& out) {
    if (!PyUnicode_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "%s() argument '%s' must be str, not %.200s", function, name,
                     Py_TYPE(obj)->tp_name);
        return false;
    }
    Py_ssize_t size = 0;
    const char* data = PyUnicode_AsUTF8AndSize(obj, &size);
    if (data == nullptr) return false;
    out.assign(data, static_cast<std::size_t>(size));
    return true;
}

// An integer in 0 .. 2^64 - 1; negative or larger values raise OverflowError.
bool get_length(const char* function, PyObject* obj, std::uint64_t& out) {
    // Any object with __index__ is accepted, so bool and NumPy integer scalars pass, while float
    // is refused with TypeError.
    if (!PyIndex_Check(obj)) {
        PyErr_Format(PyExc_TypeError, "%s() argument 'length' must be int, not %.200s", function,
                     Py_TYPE(obj)->tp_name);
        return false;
    }
    Ref index(PyNumber_Index(obj));
    if (!index) return false;
    // -1 is both a valid result (2^64 - 1) and the error sentinel, so the error is only taken as
    // real when an exception is pending; length=-1 raises OverflowError here.
    const unsigned long long v = PyLong_AsUnsignedLongLong(index.get());
    if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) return false;
    out = v;
    return true;
}

// ---------------------------------------------------------------------------
// Parsing of kind, scaling and dtype strings.

// The kind a kind string names, or nothing with ValueError set.
std::optional<NamedKind> parse_kind(const std::string& text) {
    // The library decides which names are valid and words the message that is raised.
    auto named = kelto::parse_kind_name(text);
    if (!named) {
        raise(PyExc_ValueError, named.error());
        return std::nullopt;
    }
    return *named;
}

// Case-insensitive through ascii_lower, so "ORTHO" selects Ortho; the error message quotes the
// lowered text.
bool parse_scaling(const std::string& text, Scaling& out) {
    const std::string low = kelto::ascii_lower(text);
    if (low == "none") {
        out = Scaling::None;
    } else if (low == "scale") {
        out = Scaling::Scale;
    } else if (low == "ortho") {
        out = Scaling::Ortho;
    } else {
        raise(PyExc_ValueError, "Unknown scaling '" + low + "'. Use 'none', 'scale', or 'ortho'.");
        return false;
    }
    return true;
}

std::optional<Precision> parse_dtype(const std::string& text) {
    // Case-sensitive, unlike kind and scaling: "Float32" matches nothing.
    if (text == "float32" || text == "f32") return Precision::F32;
    if (text == "float64" || text == "f64") return Precision::F64;
    return std::nullopt;
}

// Moves a planner's executor handle into `out`, or returns false with
// ValueError set.
template <class Handle>
bool take_plan(kelto::DctResult<Handle>&& planned, Handle& out, const char* empty_handle) {
    // A planner error is ValueError with the library's message, and `out` is left untouched.
    if (!planned) {
        raise_dct_error(kelto::dct_error_message(planned.error()));
        return false;
    }
    // A successful plan with an empty handle is treated as a library defect through kelto::panic,
    // not as a bad argument.
    if (!*planned) kelto::panic(empty_handle);
    out = std::move(*planned);
    return true;
}

// The executor for a parsed kind, or an empty handle with ValueError set.
// Library exceptions propagate to the caller's guard.
template <class T>
ExecutorHandle<T> build_plan(const NamedKind& kind, std::uint64_t length, Scaling scaling) {
    // An empty result means ValueError is pending; callers test it with `!handle`.
    ExecutorHandle<T> out;
    take_plan(kelto::plan_named_kind<T>(kind, length, scaling), out, "planner returned an empty executor handle");
    return out;
}

// ---------------------------------------------------------------------------
// What the two classes share: an instance holds one C++ value, built in place
// once the object is allocated and destroyed before it is freed; a plan holds
// an executor handle of the sample type its precision names.

template <class Data>
struct Holder {
    // The header comes first so that a pointer to the object is also a pointer to its Holder;
    // tp_alloc only zero-fills the memory, so `data` is built separately by new_holder.
    PyObject_HEAD
    Data data;
};

// Precondition: `self` is an instance of a class made from holder_spec<Data>.
template <class Data>
Data& held(PyObject* self) {
    return reinterpret_cast<Holder<Data>*>(self)->data;
}

// A new instance of `type` holding `data`, or null with the exception set.
template <class Data>
PyObject* new_holder(PyTypeObject* type, Data&& data) {
    // The instance is allocated only after the caller has built `data` in full, so a failed
    // construction never leaves an object whose dealloc would destroy an unbuilt Data.
    PyObject* self = type->tp_alloc(type, 0);
    if (self == nullptr) return nullptr;
    new (&held<Data>(self)) Data(std::move(data));
    return self;
}

// The type is read before tp_free, since `self` is gone afterwards; instances of heap types own a
// reference to their type, which is released last.
template <class Data>
void holder_dealloc(PyObject* self) {
    PyTypeObject* type = Py_TYPE(self);
    held<Data>(self).~Data();
    type->tp_free(self);
    Py_DECREF(type);
}

// The spec of a class whose instances hold a Data. The dotted name gives the
// class its __module__; __name__ is the part after the dot.
template <class Data>
PyType_Spec holder_spec(const char* name, PyType_Slot* slots) {
    // No Py_TPFLAGS_BASETYPE, so the classes cannot be subclassed and every instance has exactly
    // the Holder layout; the immutable flag refuses setting attributes on the class.
    return {name, static_cast<int>(sizeof(Holder<Data>)), 0, Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE, slots};
}

// The class made from `spec`, once per process.
PyTypeObject* class_from_spec(Cell& cell, PyType_Spec& spec) {
    // The spec is read only on the first call; later calls return the class kept in the cell.
    return reinterpret_cast<PyTypeObject*>(get_cell(cell, [&] { return PyType_FromSpec(&spec); }));
}

// Only the handle matching `precision` is filled; the other stays empty. handle<T>() picks the
// field at compile time.
template <template <class> class Handle>
struct HandlePair {
    Precision precision = Precision::F64;
    Handle<float> f32;
    Handle<double> f64;

    template <class T>
    const Handle<T>& handle() const {
        if constexpr (std::is_same_v<T, float>) {
            return f32;
        } else {
            return f64;
        }
    }
};

// ---------------------------------------------------------------------------
// DctPlan

struct PlanData : HandlePair<ExecutorHandle> {
    // Kept verbatim for repr and the getters; `named` holds what it parses to.
    std::string kind;     // as the caller typed it
    // Shown verbatim, so "float32" and "f32" stay distinct in repr.
    std::string dtype;    // as passed
    std::string scaling;  // as passed
    std::uint64_t length = 0;
    NamedKind named;      // what `kind` names
};

PyTypeObject* plan_type();

// Precondition: `self` is a DctPlan instance.
PlanData& plan_data(PyObject* self) { return held<PlanData>(self); }

// Arguments are checked in order (kind, length, texts, then the parsed kind, scaling and dtype),
// so with several bad values the first in that order is the one reported; only the executor of the
// chosen precision is planned.
PyObject* plan_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    KELTO_ENTRY_BEGIN
    static const char* const names[] = {"kind", "length", "dtype", "scaling"};
    static const Signature sig = {"DctPlan", names, 4, 2};
    PyObject* a[4];
    if (!parse_tuple(sig, args, kwargs, a)) return nullptr;

    PlanData d;
    if (!get_text("DctPlan", "kind", a[0], d.kind)) return nullptr;
    if (!get_length("DctPlan", a[1], d.length)) return nullptr;
    // Defaults go in first and are overwritten only by arguments that were given.
    d.dtype = "f64";
    d.scaling = "none";
    if (a[2] != nullptr && !get_text("DctPlan", "dtype", a[2], d.dtype)) return nullptr;
    if (a[3] != nullptr && !get_text("DctPlan", "scaling", a[3], d.scaling)) return nullptr;

    const auto named = parse_kind(d.kind);
    if (!named) return nullptr;
    d.named = *named;
    Scaling scaling;
    if (!parse_scaling(d.scaling, scaling)) return nullptr;
    const auto precision = parse_dtype(d.dtype);
    if (!precision) {
        raise(PyExc_ValueError, "Unknown dtype '" + d.dtype + "'. Use 'f32' or 'f64'.");
        return nullptr;
    }
    d.precision = *precision;
    if (d.precision == Precision::F32) {
        // Only this handle is planned; f64 stays empty for a float32 plan.
        d.f32 = build_plan<float>(d.named, d.length, scaling);
        if (!d.f32) return nullptr;
    } else {
        d.f64 = build_plan<double>(d.named, d.length, scaling);
        if (!d.f64) return nullptr;
    }

    // Moving leaves the local `d` with empty handles, so its destruction releases nothing the
    // instance uses.
    return new_holder<PlanData>(type, std::move(d));
    KELTO_ENTRY_END(nullptr)
}

// Echoes the texts as given: DctPlan("Type2", 8) shows as "DctPlan(kind='Type2', length=8,
// dtype='f64', scaling='none')".
PyObject* plan_repr(PyObject* self) {
    KELTO_ENTRY_BEGIN
    const PlanData& d = plan_data(self);
    return from_utf8("DctPlan(kind='" + d.kind + "', length=" + decimal(d.length) + ", dtype='" + d.dtype +
                     "', scaling='" + d.scaling + "')");
    KELTO_ENTRY_END(nullptr)
}

// Checks `data` against the plan's length and runs in place without releasing the interpreter
// lock; a zero-length array passes its checks and an empty span goes to the executor.
template <class T>
PyObject* plan_execute_typed(const PlanData& d, PyObject* data) {
    PyArrayObject* arr = checked_vector<T>(data, kInPlaceArray, d.length, [&](std::uint64_t n) {
        return "Plan was built for length " + decimal(d.length) + ", got array of length " + decimal(n);
    });
    if (arr == nullptr) return nullptr;
    const ExecutorHandle<T>& exec = d.handle<T>();
    std::span<T> buffer = elements<T>(arr);
    if (!run_guarded(false, [&] { return run_in_place(*exec, buffer); })) return nullptr;
    Py_RETURN_NONE;
}

// MDCT and IMDCT plans are refused before the array is looked at, since their input and output
// lengths differ.
PyObject* plan_execute(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    KELTO_ENTRY_BEGIN
    static const char* const names[] = {"data"};
    static const Signature sig = {"execute", names, 1, 1};
    PyObject* a[1];
    if (!parse_fast(sig, args, nargs, kwnames, a)) return nullptr;
    const PlanData& d = plan_data(self);
    if (d.named.lapped()) {
        raise(PyExc_ValueError, "'" + d.kind +
                                    "' cannot be executed in-place (input and output sizes differ).                  "
                                    "Use execute_into(input, output) instead.");
        return nullptr;
    }
    return d.precision == Precision::F32 ? plan_execute_typed<float>(d, a[0]) : plan_execute_typed<double>(d, a[0]);
    KELTO_ENTRY_END(nullptr)
}

// Lengths for N = 128: an mdct plan reads 256 and writes 128, an imdct plan reads 128 and writes
// 256, and every other kind reads and writes 128. Computing in 128 bits keeps 2N from wrapping
// when N is near 2^64.
template <class T>
PyObject* plan_execute_into_typed(const PlanData& d, PyObject* input, PyObject* output) {
    const bool mdct = d.named.family == NamedKind::Family::Mdct;
    const bool imdct = d.named.family == NamedKind::Family::Imdct;
    const unsigned __int128 in_len = static_cast<unsigned __int128>(d.length) * (mdct ? 2 : 1);
    const unsigned __int128 out_len = static_cast<unsigned __int128>(d.length) * (imdct ? 2 : 1);

    PyArrayObject* in = checked_vector<T>(input, kInputArray, in_len, [&](std::uint64_t n) {
        return "Plan expects input length " + decimal(in_len) + ", got " + decimal(n);
    });
    if (in == nullptr) return nullptr;
    const ExecutorHandle<T>& exec = d.handle<T>();
    std::span<const T> source = elements<T>(in);

    // With no output, or None, a new array is filled and returned as a new reference.
    if (output == nullptr || output == Py_None) return run_into_new_vector<T>(*exec, source, out_len, false);

    PyArrayObject* out = checked_vector<T>(output, kOutputArray, out_len, [&](std::uint64_t n) {
        return "Plan expects output length " + decimal(out_len) + ", got " + decimal(n);
    });
    if (out == nullptr) return nullptr;
    std::span<T> target = elements<T>(out);
    // The executors read the input while writing the output: an input that
    // shares memory with the output is transformed from a private copy.
    kelto::AlignedBuffer<T> copy;
    // Passing one array as both input and output, or views sharing memory, takes this path; the
    // copy is aligned and allocated zeroed, then overwritten with the input bytes.
    if (overlaps<T>(source, std::span<const T>(target))) {
        auto buffer = kelto::AlignedBuffer<T>::zeroed(source.size());
        // The library's allocation error is dropped here in favour of MemoryError.
        if (!buffer) return PyErr_NoMemory();
        copy = std::move(*buffer);
        std::memcpy(copy.data(), source.data(), source.size_bytes());
        source = copy.span();
    }
    if (!run_guarded(false, [&] { return run_out_of_place(*exec, source, target); })) return nullptr;
    // Returns the caller's output array with a new reference, as a Python method returning its
    // argument would.
    Py_INCREF(output);
    return output;
}

// The common path of execute_into and __call__, so both behave the same apart from the function
// name in parsing errors.
PyObject* plan_execute_into_common(PyObject* self, PyObject* input, PyObject* output) {
    const PlanData& d = plan_data(self);
    return d.precision == Precision::F32 ? plan_execute_into_typed<float>(d, input, output)
                                         : plan_execute_into_typed<double>(d, input, output);
}

// Vectorcall entry; `output` is optional.
PyObject* plan_execute_into(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    KELTO_ENTRY_BEGIN
    static const char* const names[] = {"input", "output"};
    static const Signature sig = {"execute_into", names, 2, 1};
    PyObject* a[2];
    if (!parse_fast(sig, args, nargs, kwnames, a)) return nullptr;
    return plan_execute_into_common(self, a[0], a[1]);
    KELTO_ENTRY_END(nullptr)
}

// The tp_call slot receives a tuple and a dict, hence parse_tuple; `plan(x)` is the same as
// `plan.execute_into(x)`.
PyObject* plan_call(PyObject* self, PyObject* args, PyObject* kwargs) {
    KELTO_ENTRY_BEGIN
    static const char* const names[] = {"input", "output"};
    static const Signature sig = {"__call__", names, 2, 1};
    PyObject* a[2];
    if (!parse_tuple(sig, args, kwargs, a)) return nullptr;
    return plan_execute_into_common(self, a[0], a[1]);
    KELTO_ENTRY_END(nullptr)
}

// Length fits an unsigned long long, since get_length already bounded it.
PyObject* plan_get_length(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(plan_data(self).length); }
PyObject* plan_get_kind(PyObject* self, void*) { return from_utf8(plan_data(self).kind); }
PyObject* plan_get_dtype(PyObject* self, void*) { return from_utf8(plan_data(self).dtype); }
PyObject* plan_get_scaling(PyObject* self, void*) { return from_utf8(plan_data(self).scaling); }

// No setters, so every attribute is read-only.
PyGetSetDef plan_getset[] = {
    {"length", plan_get_length, nullptr, "The planned transform length.", nullptr},
    {"kind", plan_get_kind, nullptr, "The transform kind, as given to the constructor.", nullptr},
    {"dtype", plan_get_dtype, nullptr, "The sample precision, as given to the constructor.", nullptr},
    {"scaling", plan_get_scaling, nullptr, "The normalisation mode, as given to the constructor.", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The fast-call signature differs from PyCFunction, so the pointer goes through a generic
// function-pointer type; METH_FASTCALL | METH_KEYWORDS tells CPython the real signature.
PyMethodDef plan_methods[] = {
    {"execute", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(plan_execute)),
     METH_FASTCALL | METH_KEYWORDS,
     "execute($self, data)\n--\n\n"
     "Transform `data` in place.\n\n"
     "`data` must be a 1-D contiguous numpy array of the plan's dtype and length.\n"
     "Returns None. Not available for 'mdct' and 'imdct' plans, whose input and\n"
     "output lengths differ; use execute_into for those."},
    {"execute_into", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(plan_execute_into)),
     METH_FASTCALL | METH_KEYWORDS,
     "execute_into($self, input, output=None)\n--\n\n"
     "Transform `input` into `output` and return `output`.\n\n"
     "Both are 1-D contiguous numpy arrays of the plan's dtype. With `output`\n"
     "omitted or None a new array is allocated and returned. An 'mdct' plan of\n"
     "length N reads 2N values and writes N; an 'imdct' plan reads N and writes 2N."},
    {nullptr, nullptr, 0, nullptr},
};

// The text up to "--" is the signature CPython publishes as __text_signature__.
const char plan_doc[] =
    "DctPlan(kind, length, dtype=\"f64\", scaling=\"none\")\n--\n\n"
    "A pre-planned transform, created once and run many times; safe to share\n"
    "between threads.\n\n"
    "Parameters\n"
    "----------\n"
    "kind : str\n"
    "    The transform, for example \"type2\", \"dst4\", \"dct8\", \"mdct\" or \"imdct\"\n"
    "    (case-insensitive). MDCT and IMDCT need an even length and ignore scaling.\n"
    "length : int\n"
    "    The transform length.\n"
    "dtype : str\n"
    "    \"f32\"/\"float32\" or \"f64\"/\"float64\" (default).\n"
    "scaling : str\n"
    "    \"none\" (default): un-normalised.\n"
    "    \"scale\": every element multiplied by sqrt(2/length).\n"
    "    \"ortho\": orthonormal for each type, so that a forward and inverse pair of\n"
    "    one length round-trips.";

// With no tp_init, all validation and planning happen in plan_new.
PyType_Slot plan_slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(plan_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(holder_dealloc<PlanData>)},
    {Py_tp_repr, reinterpret_cast<void*>(plan_repr)},
    {Py_tp_call, reinterpret_cast<void*>(plan_call)},
    {Py_tp_getset, plan_getset},
    {Py_tp_methods, plan_methods},
    {Py_tp_doc, const_cast<char*>(plan_doc)},
    {0, nullptr},
};

// Static, because PyType_FromSpec reads it on the first plan_type call.
PyType_Spec plan_spec = holder_spec<PlanData>("kelto.DctPlan", plan_slots);

// Returns a borrowed pointer, or null with the exception set if creating the class failed.
PyTypeObject* plan_type() {
    static Cell cell;
    return class_from_spec(cell, plan_spec);
}

// ---------------------------------------------------------------------------
// DctPlan2D

template <class T>
using Plan2DHandle = kelto::Executor2DHandle<T>;

// The precision is taken from the width plan, which plan2d_new has made sure matches the height
// plan's.
struct Plan2DData : HandlePair<Plan2DHandle> {
    // Only the width plan's text is kept: "f32" and "float32" plans can be mixed, and repr shows
    // the width plan's spelling.
    std::string dtype;  // the width plan's text
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// Precondition: `self` is a DctPlan2D instance.
Plan2DData& plan2d_data(PyObject* self) { return held<Plan2DData>(self); }

// The 2-D executor over new handles to both plans' executors (the plans keep
// theirs), or false with ValueError set.
template <class T>
bool build_plan_2d(const PlanData& width, const PlanData& height, Plan2DHandle<T>& out) {
    // Uses the handles of the precision both plans share; the other handles are empty and never
    // read.
    return take_plan(kelto::plan_2d<T>(width.handle<T>(), height.handle<T>()), out,
                     "two-dimensional planner returned an empty executor handle");
}

// Checks that both arguments are DctPlan instances of one precision and neither is lapped, then
// builds only the executor of that precision.
PyObject* plan2d_new(PyTypeObject* type, PyObject* args, PyObject* kwargs) {
    KELTO_ENTRY_BEGIN
    static const char* const names[] = {"width_plan", "height_plan"};
    static const Signature sig = {"DctPlan2D", names, 2, 2};
    PyObject* a[2];
    if (!parse_tuple(sig, args, kwargs, a)) return nullptr;
    PyTypeObject* plan_t = plan_type();
    // This may be the first call that creates the DctPlan class, so it can fail.
    if (plan_t == nullptr) return nullptr;
    for (int i = 0; i < 2; ++i) {
        // PyObject_TypeCheck also admits subclasses, but DctPlan allows none, so plan_data below
        // always sees a PlanData.
        if (!PyObject_TypeCheck(a[i], plan_t)) {
            PyErr_Format(PyExc_TypeError, "DctPlan2D() argument '%s' must be DctPlan, not %.200s", names[i],
                         Py_TYPE(a[i])->tp_name);
            return nullptr;
        }
    }
    const PlanData& w = plan_data(a[0]);
    const PlanData& h = plan_data(a[1]);
    // Compares the parsed precision, not the text, so "f32" and "float32" plans match.
    if (w.precision != h.precision) {
        PyErr_SetString(PyExc_ValueError, "width_plan and height_plan must have the same dtype");
        return nullptr;
    }
    // The lapped transforms map N values to 2N (or back): they cannot be one
    // pass of a two-dimensional transform, so refuse them here rather than at
    // every execution.
    for (int i = 0; i < 2; ++i) {
        const NamedKind& named = plan_data(a[i]).named;
        if (named.lapped()) {
            PyErr_Format(PyExc_ValueError, "DctPlan2D cannot use a '%s' plan as %s: its input and output lengths differ",
                         kelto::kind_name(named), names[i]);
            return nullptr;
        }
    }
    Plan2DData d;
    d.precision = w.precision;
    d.dtype = w.dtype;
    d.width = w.length;
    d.height = h.length;
    // Only the branch of the shared precision runs, leaving the other handle empty.
    if (d.precision == Precision::F32 ? !build_plan_2d<float>(w, h, d.f32) : !build_plan_2d<double>(w, h, d.f64)) {
        return nullptr;
    }
    return new_holder<Plan2DData>(type, std::move(d));
    KELTO_ENTRY_END(nullptr)
}

// Shows the dtype text of the width plan.
PyObject* plan2d_repr(PyObject* self) {
    KELTO_ENTRY_BEGIN
    const Plan2DData& d = plan2d_data(self);
    return from_utf8("DctPlan2D(width=" + decimal(d.width) + ", height=" + decimal(d.height) + ", dtype='" +
                     d.dtype + "')");
    KELTO_ENTRY_END(nullptr)
}

// Needs width * height elements, computed in 128 bits so the product cannot wrap: width 512 and
// height 512 need 262144.
template <class T>
PyObject* plan2d_execute_typed(const Plan2DData& d, PyObject* data) {
    const unsigned __int128 expected = static_cast<unsigned __int128>(d.width) * d.height;
    PyArrayObject* arr = checked_vector<T>(data, kInPlaceArray, expected, [&](std::uint64_t n) {
        return "Expected " + decimal(expected) + " elements (" + decimal(d.width) + "\xC3\x97" + decimal(d.height) +
               "), got " + decimal(n);
    });
    if (arr == nullptr) return nullptr;
    const Plan2DHandle<T>& exec = d.handle<T>();
    std::span<T> buffer = elements<T>(arr);
    // The array stays referenced while the interpreter lock is released.
    Ref keep(Py_NewRef(data));
    // Unlike DctPlan.execute, this run releases the interpreter lock.
    if (!run_guarded(true, [&] { return run_in_place(*exec, buffer); })) return nullptr;
    Py_RETURN_NONE;
}

// Dispatches on the precision picked when the plans were combined.
PyObject* plan2d_execute(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    KELTO_ENTRY_BEGIN
    static const char* const names[] = {"data"};
    static const Signature sig = {"execute", names, 1, 1};
    PyObject* a[1];
    if (!parse_fast(sig, args, nargs, kwnames, a)) return nullptr;
    const Plan2DData& d = plan2d_data(self);
    return d.precision == Precision::F32 ? plan2d_execute_typed<float>(d, a[0])
                                         : plan2d_execute_typed<double>(d, a[0]);
    KELTO_ENTRY_END(nullptr)
}

// Width and height are the lengths of the two plans the executor was built from.
PyObject* plan2d_get_width(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(plan2d_data(self).width); }
PyObject* plan2d_get_height(PyObject* self, void*) { return PyLong_FromUnsignedLongLong(plan2d_data(self).height); }
PyObject* plan2d_get_dtype(PyObject* self, void*) { return from_utf8(plan2d_data(self).dtype); }

// Read-only, without docstrings.
PyGetSetDef plan2d_getset[] = {
    {"width", plan2d_get_width, nullptr, nullptr, nullptr},
    {"height", plan2d_get_height, nullptr, nullptr, nullptr},
    {"dtype", plan2d_get_dtype, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// Same calling convention and cast as DctPlan's methods.
PyMethodDef plan2d_methods[] = {
    {"execute", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(plan2d_execute)),
     METH_FASTCALL | METH_KEYWORDS,
     "execute($self, data)\n--\n\n"
     "Transform `data` in place: a flat row-major float array of width*height\n"
     "values (height rows of width values). Afterwards it holds width rows of\n"
     "height values. Returns None."},
    {nullptr, nullptr, 0, nullptr},
};

// Describes the transposed result layout that callers must expect.
const char plan2d_doc[] =
    "DctPlan2D(width_plan, height_plan)\n--\n\n"
    "A two-dimensional transform built from two DctPlan objects of one dtype.\n\n"
    "Rows (width) are transformed first, then columns (height), with a transpose\n"
    "in between and none at the end: input W x H row-major gives output H x W\n"
    "row-major (transposed). The inverse plan is built with the two plans swapped.";

// Like DctPlan, all checking happens in tp_new; there is no tp_call.
PyType_Slot plan2d_slots[] = {
    {Py_tp_new, reinterpret_cast<void*>(plan2d_new)},
    {Py_tp_dealloc, reinterpret_cast<void*>(holder_dealloc<Plan2DData>)},
    {Py_tp_repr, reinterpret_cast<void*>(plan2d_repr)},
    {Py_tp_getset, plan2d_getset},
    {Py_tp_methods, plan2d_methods},
    {Py_tp_doc, const_cast<char*>(plan2d_doc)},
    {0, nullptr},
};

// Read on the first plan2d_type call.
PyType_Spec plan2d_spec = holder_spec<Plan2DData>("kelto.DctPlan2D", plan2d_slots);

// Returns a borrowed pointer, or null with the exception set.
PyTypeObject* plan2d_type() {
    static Cell cell;
    return class_from_spec(cell, plan2d_spec);
}

// ---------------------------------------------------------------------------
// dct

template <class T>
PyObject* dct_typed(PyObject* data, const NamedKind& kind, Scaling scaling) {
    // Any object with an astype method is accepted; one without it, such as a list, raises
    // AttributeError from this call. The result is checked below to be a 1-D array of T.
    Ref converted(PyObject_CallMethod(data, "astype", "s", dtype_name<T>()));
    if (!converted) return nullptr;
    PyArrayObject* arr = as_vector<T>(converted.get());
    if (arr == nullptr) {
        raise(PyExc_ValueError, std::string("Could not interpret data as 1-D ") +
                                    (std::is_same_v<T, float> ? "float32" : "float64") + " array");
        return nullptr;
    }
    // A lapped kind takes its plan length from this count below.
    const std::uint64_t n = element_count(arr);
    if (n != 0 && !is_usable(arr)) {
        // Raised as TypeError, unlike the RuntimeError DctPlan raises for the same condition.
        PyErr_SetString(PyExc_TypeError, "The given array is not contiguous or is misaligned.");
        return nullptr;
    }
    // A private copy: the caller's data is never written, and nobody else
    // sees this memory while the interpreter lock is released.
    Ref work(new_vector<T>(n, false));
    if (!work) return nullptr;
    std::span<T> copy = elements<T>(reinterpret_cast<PyArrayObject*>(work.get()));
    if (n != 0) std::memcpy(copy.data(), PyArray_DATA(arr), copy.size_bytes());
    // The converted array is released before the transform, so only the private copy is held
    // during the run.
    converted = nullptr;

    // MDCT of n values plans length n / 2 and yields n / 2; IMDCT of n values plans length n and
    // yields 2n. With n = 256 the MDCT output has 128 values, and with n = 128 the IMDCT output
    // has 256. Scaling is ignored for both.
    if (kind.lapped()) {
        const bool forward = kind.family == NamedKind::Family::Mdct;
        if (forward && n % 2 != 0) {
            PyErr_SetString(PyExc_ValueError, "MDCT input length must be even");
            return nullptr;
        }
        const std::uint64_t length = forward ? n / 2 : n;
        ExecutorHandle<T> exec = build_plan<T>(kind, length, Scaling::None);
        if (!exec) return nullptr;
        const unsigned __int128 out_len = forward ? static_cast<unsigned __int128>(n / 2)
                                                  : static_cast<unsigned __int128>(n) * 2;
        // The copy is owned by `work`, which lives until this returns, so reading it with the lock
        // released is covered.
        return run_into_new_vector<T>(*exec, std::span<const T>(copy), out_len, true);
    }
    // A new plan is built for every call, sized to the input, and runs in place on the copy with
    // the lock released; the copy becomes the result.
    ExecutorHandle<T> exec = build_plan<T>(kind, n, scaling);
    if (!exec) return nullptr;
    if (!run_guarded(true, [&] { return run_in_place(*exec, copy); })) return nullptr;
    return work.release();
}

// Every text is parsed and checked before `data` is touched, so a bad kind, scaling or dtype
// raises without converting the array.
PyObject* dct_function(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    KELTO_ENTRY_BEGIN
    static const char* const names[] = {"data", "kind", "dtype", "scaling"};
    static const Signature sig = {"dct", names, 4, 1};
    PyObject* a[4];
    if (!parse_fast(sig, args, nargs, kwnames, a)) return nullptr;
    // The defaults, used when the matching argument was not given.
    std::string kind = "type2";
    std::string dtype = "f64";
    std::string scaling_text = "none";
    if (a[1] != nullptr && !get_text("dct", "kind", a[1], kind)) return nullptr;
    if (a[2] != nullptr && !get_text("dct", "dtype", a[2], dtype)) return nullptr;
    if (a[3] != nullptr && !get_text("dct", "scaling", a[3], scaling_text)) return nullptr;
    const auto named = parse_kind(kind);
    if (!named) return nullptr;
    Scaling scaling;
    if (!parse_scaling(scaling_text, scaling)) return nullptr;
    const auto precision = parse_dtype(dtype);
    if (!precision) {
        // Unlike DctPlan, this message lists no valid spellings.
        raise(PyExc_ValueError, "Unknown dtype '" + dtype + "'");
        return nullptr;
    }
    return *precision == Precision::F32 ? dct_typed<float>(a[0], *named, scaling)
                                        : dct_typed<double>(a[0], *named, scaling);
    KELTO_ENTRY_END(nullptr)
}

// Bound to the module in module_exec, so dct sees the module as its unused first argument.
PyMethodDef dct_def = {
    "dct", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(dct_function)), METH_FASTCALL | METH_KEYWORDS,
    "dct(data, kind=\"type2\", dtype=\"f64\", scaling=\"none\")\n--\n\n"
    "One-shot transform; allocates and returns a new output array.\n\n"
    "Parameters\n"
    "----------\n"
    "data : array_like\n"
    "    Converted with data.astype(...) to a 1-D array of the requested dtype.\n"
    "kind : str\n"
    "    The transform kind (default \"type2\"), as for DctPlan.\n"
    "dtype : str\n"
    "    \"f32\" or \"f64\" (default \"f64\").\n"
    "scaling : str\n"
    "    \"none\" (default), \"scale\" or \"ortho\"; ignored for \"mdct\" and \"imdct\".\n\n"
    "Returns\n"
    "-------\n"
    "numpy.ndarray\n"
    "    A new array of the requested dtype: N values, N/2 for \"mdct\", 2N for \"imdct\".",
};

// ---------------------------------------------------------------------------
// Module

int module_exec(PyObject* module) {
    // Runs once per module object: NumPy API first, since everything after uses it, then the two
    // classes, the function and the exception. Objects created before a failure stay in their
    // cells for the process.
    KELTO_ENTRY_BEGIN
    if (!PyModule_Check(module)) {
        PyErr_SetString(PyExc_TypeError, "kelto can only be initialised into a module object");
        return -1;
    }
    if (import_numpy_api() < 0) return -1;
    PyTypeObject* plan_t = plan_type();
    if (plan_t == nullptr) return -1;
    // PyModule_AddObjectRef adds its own reference, so the cells keep theirs.
    if (PyModule_AddObjectRef(module, "DctPlan", reinterpret_cast<PyObject*>(plan_t)) < 0) return -1;
    PyTypeObject* plan2d_t = plan2d_type();
    if (plan2d_t == nullptr) return -1;
    if (PyModule_AddObjectRef(module, "DctPlan2D", reinterpret_cast<PyObject*>(plan2d_t)) < 0) return -1;
    Ref module_name(PyModule_GetNameObject(module));
    if (!module_name) return -1;
    // The module name becomes dct's __module__.
    Ref function(PyCFunction_NewEx(&dct_def, module, module_name.get()));
    if (!function) return -1;
    if (PyModule_AddObjectRef(module, "dct", function.get()) < 0) return -1;
    PyObject* internal = internal_error_type();
    if (internal == nullptr) return -1;
    if (PyModule_AddObjectRef(module, "InternalError", internal) < 0) return -1;
    return 0;
    KELTO_ENTRY_END(-1)
}

// Multi-phase initialisation: module_exec runs after CPython has created the module object.
PyModuleDef_Slot module_slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
#if PY_VERSION_HEX >= 0x030C0000
    // The classes are process-wide objects.
    {Py_mod_multiple_interpreters, Py_MOD_MULTIPLE_INTERPRETERS_NOT_SUPPORTED},
#endif
#if PY_VERSION_HEX >= 0x030D0000
    {Py_mod_gil, Py_MOD_GIL_NOT_USED},
#endif
    {0, nullptr},
};

// Shown as the module's __doc__; its examples follow the shapes the functions accept.
const char module_doc[] =
    "kelto: fast DCT/DST of types I to VIII, MDCT and IMDCT for Python.\n\n"
    "Quick start\n"
    "-----------\n"
    ">>> import numpy as np, kelto\n"
    ">>> x = np.random.rand(256)\n"
    ">>> y = kelto.dct(x, kind='type2')            # one-shot, new array\n"
    ">>> plan = kelto.DctPlan('type2', 256)         # reusable plan\n"
    ">>> out = np.empty(256)\n"
    ">>> plan.execute_into(x, out)\n"
    ">>> mdct = kelto.DctPlan('mdct', 128)          # even length; 256 in, 128 out\n"
    ">>> imdct = kelto.DctPlan('imdct', 128)        # 128 in, 256 out\n"
    ">>> coeffs = mdct(x); frame = imdct(coeffs)\n"
    ">>> image = np.random.rand(512 * 512)          # flattened float64 image\n"
    ">>> plan2d = kelto.DctPlan2D(kelto.DctPlan('type2', 512), kelto.DctPlan('type2', 512))\n"
    ">>> plan2d.execute(image)\n";

// A state size of 0 gives the module no per-module state; everything it shares lives in
// process-wide cells.
PyModuleDef module_def = {
    PyModuleDef_HEAD_INIT,
    "kelto",
    module_doc,
    0,
    nullptr,
    module_slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace

// Returns the definition for multi-phase initialisation; module_exec runs later, once CPython has
// made the module object.
PyMODINIT_FUNC PyInit_kelto(void) { return PyModuleDef_Init(&module_def); }
