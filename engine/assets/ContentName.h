#pragma once
// The name content uses for a class ("type": "ScriptableStage"), written once:
// it is the class's own C++ name without its namespaces, unless the class
// declares another one,
//
//     class ImageAsset : public engine::Asset {
//     public:
//         static constexpr std::string_view ContentName = "Image";
//     };
//
// so registering a class never repeats its name (ContentTypes.h).
#include <string_view>

namespace engine {

namespace detail {

template <class T>
constexpr std::string_view QualifiedName() {
    // "... [with T = Ostrel::ScriptableStage; ...]" (GCC), "... [T = Ostrel::ScriptableStage]" (Clang)
    std::string_view text = __PRETTY_FUNCTION__;
    const size_t from = text.find("T = ") + 4;
    const size_t to = text.find_first_of(";]", from);
    return text.substr(from, to - from);
}

constexpr std::string_view Unqualified(std::string_view name) {
    const size_t colons = name.rfind("::");
    return colons == std::string_view::npos ? name : name.substr(colons + 2);
}

}  // namespace detail

template <class T>
concept NamesItsContentName = requires {
    { T::ContentName } -> std::convertible_to<std::string_view>;
};

template <class T>
constexpr std::string_view ContentNameOf() {
    if constexpr (NamesItsContentName<T>) {
        return T::ContentName;
    } else {
        constexpr std::string_view qualified = detail::QualifiedName<T>();
        static_assert(qualified.find('<') == std::string_view::npos,
                      "a class template instance has no plain content name: declare static ContentName");
        return detail::Unqualified(qualified);
    }
}

}  // namespace engine
