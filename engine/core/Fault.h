#pragma once
#include <exception>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace engine {

// Who was running when a fault reached a dispatch boundary: the class whose
// code threw and, when that code belongs to a node, the node's path.
struct FaultSource {
    std::string className;
    std::string nodePath;  // empty when the code belongs to no node
};

// Readable name of a C++ type ("Ostrel::PlayerMove", not its mangled form).
std::string TypeName(const std::type_info& type);

// Writes one error line for a fault that ended a call chain at a boundary
// ("OnFrame", "listener", "routine", ...). The one place that words it.
void ReportFault(std::string_view boundary, const FaultSource& source, std::exception_ptr error);

// The engine's dispatch boundary: a fault inside call ends that call chain
// only. It is logged with the source that describe() names (asked only then)
// and the caller goes on with its next listener or component. Game code
// catches nothing; the engine catches here. A try block costs nothing on the
// path where nothing throws, so hot walks may call this per component.
// Returns whether call completed.
template <class Describe, class Call>
    requires std::is_invocable_r_v<FaultSource, Describe&>
bool CatchFault(std::string_view boundary, Describe&& describe, Call&& call) {
    try {
        std::forward<Call>(call)();
        return true;
    } catch (...) {
        ReportFault(boundary, describe(), std::current_exception());
        return false;
    }
}

}  // namespace engine
