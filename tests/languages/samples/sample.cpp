// Templates, namespaces and the standard library.
#include <vector>
#pragma once

namespace ring {

template <typename T>
class Buffer final {
public:
    explicit Buffer(std::size_t n) : items_(n) {}
    constexpr bool empty() const noexcept { return count_ == 0; }
    // The count keeps growing and only the index wraps: with 16 slots the 17th value has index 16
    // % 16 = 0 and overwrites the first.
    void put(const T& value) { items_[count_++ % items_.size()] = value; }
private:
    std::vector<T> items_;
    std::size_t count_ = 0uz;
};

}  /* namespace ring */

auto main() -> int {
    ring::Buffer<double> b{16};
    b.put(3.14159);
    const char* s = "tab\tquote\"";
    char32_t c = U'x';
    return b.empty() ? 0 : 0x7f;
}
