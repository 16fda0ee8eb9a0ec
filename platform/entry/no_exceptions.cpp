// The standard containers in the shipped programs without the exception
// runtime: they are built with -fno-exceptions, so a failed allocation or a
// container past its maximum size can only end the program. Without these,
// std::vector's growth brings libstdc++'s throwing helpers and with them the
// exception runtime and the compiled std::string: about 230 KB. Linked into the
// programs only; the tests keep the library's own.
#include <cstddef>
#include <cstdlib>
#include <new>

void* operator new(std::size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (!memory) std::abort();
    return memory;
}
// std::stable_sort asks for its buffer this way and copes with nullptr.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace std {
void __throw_length_error(const char*) { std::abort(); }
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
}  // namespace std
