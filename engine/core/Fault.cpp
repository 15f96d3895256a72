/*
 * Turns a caught exception and its source into one log line. ReportFault joins the boundary, class
 * and optional node path with the text MessageOf extracts.
 */
#include "engine/core/Fault.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as the deleter. On failure the raw name
    // is returned.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(type.name());
}

namespace {
// An exception_ptr can only be inspected by rethrowing it. A null one gives "no exception".
std::string MessageOf(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "an exception that is not a std::exception";
    }
    return "no exception";
}
}  // namespace

void ReportFault(std::string_view boundary, const FaultSource& source, std::exception_ptr error) {
    std::string where = source.nodePath.empty() ? std::string() : Format(" on node \"{0}\"", source.nodePath);
    Log::Error(Format("{0} of {1}{2} failed and was abandoned: {3}", boundary, source.className, where,
                      MessageOf(error)));
}

}  // namespace engine
