#pragma once
// A move-only `void()` callable that keeps a callable of up to `Capacity` bytes inside itself and
// only puts larger ones on the heap. Callbacks that are handed on through several layers, or kept
// by the thousand (the tree's timers, a skill's release, the timed steps of a motion), would make
// a std::function allocate for every capture bigger than a couple of pointers.
//
// Calling an empty one does nothing. Made from an empty std::function, a null pointer or an empty
// InlineFunction of another size, it is empty too.
#include <cstddef>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace torlune::core {

template <std::size_t Capacity>
class InlineFunction;

namespace detail {
template <class T>
struct is_nullable_callable : std::is_pointer<T> {};
template <class R, class... A>
struct is_nullable_callable<std::function<R(A...)>> : std::true_type {};
template <std::size_t N>
struct is_nullable_callable<InlineFunction<N>> : std::true_type {};

template <class T>
struct inline_capacity : std::integral_constant<std::size_t, 0> {};
template <std::size_t N>
struct inline_capacity<InlineFunction<N>> : std::integral_constant<std::size_t, N> {};

// What one stored callable needs; the same for every capacity, so a smaller InlineFunction's
// callable moves into a larger one as it is.
struct InlineOps {
  void (*call)(void* buf);
  void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed; null: copy the bytes
  void (*destroy)(void* buf) noexcept;          // null: nothing to do
};

template <class D>
inline constexpr InlineOps inline_ops{
    [](void* buf) { (*static_cast<D*>(buf))(); },
    std::is_trivially_copyable_v<D> ? nullptr
                                    : +[](void* to, void* from) noexcept {
                                        ::new (to) D(std::move(*static_cast<D*>(from)));
                                        static_cast<D*>(from)->~D();
                                      },
    std::is_trivially_destructible_v<D> ? nullptr : +[](void* buf) noexcept { static_cast<D*>(buf)->~D(); },
};
template <class D>
inline constexpr InlineOps heap_ops{
    [](void* buf) { (**static_cast<D**>(buf))(); },
    nullptr,
    [](void* buf) noexcept { delete *static_cast<D**>(buf); },
};
}  // namespace detail

template <std::size_t Capacity>
class InlineFunction {
  static_assert(Capacity >= sizeof(void*));

 public:
  static constexpr std::size_t capacity = Capacity;

  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT(google-explicit-constructor)
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                     std::is_invocable_v<D&>>>
  InlineFunction(F&& fn) {  // NOLINT(google-explicit-constructor): any callable converts, like std::function
    _init<F, D>(std::forward<F>(fn));
  }
  InlineFunction(InlineFunction&& other) noexcept {
    _take<Capacity>(other._buf, other._ops);
    other._ops = nullptr;
  }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      reset();
      _take<Capacity>(other._buf, other._ops);
      other._ops = nullptr;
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

  // Replaces the callable with `fn`, made in place as the converting constructor makes it (no
  // InlineFunction in between to move from).
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, std::nullptr_t> && std::is_invocable_v<D&>>>
  void emplace(F&& fn) {
    reset();
    _init<F, D>(std::forward<F>(fn));
  }

  explicit operator bool() const noexcept { return _ops != nullptr; }
  // Like std::function, a const call may change the callable's own state.
  void operator()() const {
    if (_ops != nullptr) _ops->call(const_cast<unsigned char*>(_buf));
  }
  void reset() noexcept {
    if (_ops == nullptr) return;
    if (_ops->destroy != nullptr) _ops->destroy(_buf);
    _ops = nullptr;
  }

 private:
  template <std::size_t>
  friend class InlineFunction;

  template <class D>
  static constexpr bool fits =
      sizeof(D) <= Capacity && alignof(D) <= alignof(void*) && std::is_nothrow_move_constructible_v<D>;

  template <class F, class D>
  void _init(F&& fn) {
    if constexpr (detail::is_nullable_callable<D>::value) {
      if (!fn) return;
    }
    constexpr std::size_t smaller = detail::inline_capacity<D>::value;
    if constexpr (smaller > 0 && smaller <= Capacity && std::is_rvalue_reference_v<F&&>) {
      _take<smaller>(fn._buf, fn._ops);  // a smaller one's callable, moved in as it is
      fn._ops = nullptr;
    } else if constexpr (fits<D>) {
      ::new (static_cast<void*>(_buf)) D(std::forward<F>(fn));
      _ops = &detail::inline_ops<D>;
    } else {
      *reinterpret_cast<D**>(_buf) = new D(std::forward<F>(fn));
      _ops = &detail::heap_ops<D>;
    }
  }

  // Moves a stored callable (in the `from_size` bytes at `from`, described by `ops`) into this
  // empty one. A plain callable is copied as the whole buffer: a fixed size copies fastest.
  template <std::size_t from_size>
  void _take(unsigned char* from, const detail::InlineOps* ops) noexcept {
    if (ops == nullptr) return;
    if (ops->move != nullptr) {
      ops->move(_buf, from);
    } else {
      std::memcpy(_buf, from, from_size);
    }
    _ops = ops;
  }

  alignas(void*) unsigned char _buf[Capacity];
  const detail::InlineOps* _ops = nullptr;
};

}  // namespace torlune::core
