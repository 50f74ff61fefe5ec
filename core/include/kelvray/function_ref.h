// A callable passed for the length of one call, held by reference: what a std::function does
// for such a parameter, without copying the callable or bringing the machinery for that in.
#pragma once

#include <type_traits>
#include <utility>

namespace kelvray {

template <typename Signature>
class FunctionRef;

template <typename Result, typename... Arguments>
class FunctionRef<Result(Arguments...)> {
  public:
    // The callable must outlive every call made through this reference.
    template <typename Callable,
              typename = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, FunctionRef>>>
    FunctionRef(const Callable& callable)  // NOLINT(google-explicit-constructor): converts like a
                                           // std::function parameter
        : target_(&callable), call_([](const void* target, Arguments... arguments) -> Result {
              return (*static_cast<const Callable*>(target))(std::forward<Arguments>(arguments)...);
          }) {}

    Result operator()(Arguments... arguments) const {
        return call_(target_, std::forward<Arguments>(arguments)...);
    }

  private:
    const void* target_;
    Result (*call_)(const void*, Arguments...);
};

}  // namespace kelvray
