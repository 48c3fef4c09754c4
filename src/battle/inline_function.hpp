#pragma once
// A move-only `void()` callable that keeps a callable of up to `Capacity` bytes inside itself and
// only puts larger ones on the heap. A skill's release and the timed steps of a motion are handed
// on through several layers (kit, motion, timeline, projectile); a std::function would allocate at
// each layer that wraps them in a bigger capture.
//
// Calling an empty one does nothing. Made from an empty std::function, a null pointer or an empty
// InlineFunction of another size, it is empty too.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace torlune::battle {

template <std::size_t Capacity>
class InlineFunction;

namespace detail {
template <class T>
struct is_nullable_callable : std::is_pointer<T> {};
template <class R, class... A>
struct is_nullable_callable<std::function<R(A...)>> : std::true_type {};
template <std::size_t N>
struct is_nullable_callable<InlineFunction<N>> : std::true_type {};
}  // namespace detail

template <std::size_t Capacity>
class InlineFunction {
 public:
  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                     std::is_invocable_v<D&>>>
  InlineFunction(F&& fn) {  // NOLINT(google-explicit-constructor): any callable converts, like std::function
    if constexpr (detail::is_nullable_callable<D>::value) {
      if (!fn) return;
    }
    if constexpr (fits<D>) {
      ::new (static_cast<void*>(_buf)) D(std::forward<F>(fn));
      _ops = &inline_ops<D>;
    } else {
      *reinterpret_cast<D**>(_buf) = new D(std::forward<F>(fn));
      _ops = &heap_ops<D>;
    }
  }
  InlineFunction(InlineFunction&& other) noexcept { _take(other); }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      reset();
      _take(other);
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    reset();
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { reset(); }

  explicit operator bool() const noexcept { return _ops != nullptr; }
  // Like std::function, a const call may change the callable's own state.
  void operator()() const {
    if (_ops != nullptr) _ops->call(const_cast<unsigned char*>(_buf));
  }
  void reset() noexcept {
    if (_ops != nullptr) {
      _ops->destroy(_buf);
      _ops = nullptr;
    }
  }

 private:
  struct Ops {
    void (*call)(void* buf);
    void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* buf) noexcept;
  };
  template <class D>
  static constexpr bool fits =
      sizeof(D) <= Capacity && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;

  template <class D>
  static constexpr Ops inline_ops{
      [](void* buf) { (*static_cast<D*>(buf))(); },
      [](void* to, void* from) noexcept {
        ::new (to) D(std::move(*static_cast<D*>(from)));
        static_cast<D*>(from)->~D();
      },
      [](void* buf) noexcept { static_cast<D*>(buf)->~D(); },
  };
  template <class D>
  static constexpr Ops heap_ops{
      [](void* buf) { (**static_cast<D**>(buf))(); },
      [](void* to, void* from) noexcept { *static_cast<D**>(to) = *static_cast<D**>(from); },
      [](void* buf) noexcept { delete *static_cast<D**>(buf); },
  };

  void _take(InlineFunction& other) noexcept {
    if (other._ops == nullptr) return;
    other._ops->move(_buf, other._buf);
    _ops = std::exchange(other._ops, nullptr);
  }

  alignas(void*) unsigned char _buf[Capacity];
  const Ops* _ops = nullptr;
};

// A skill's release as the kits hand it to the motions (the driver's fits inside).
using Release = InlineFunction<24>;
// A timed step of a motion; a release with a unit and a target beside it still fits inside.
using Step = InlineFunction<48>;

}  // namespace torlune::battle
