// musl's gettext reads each catalogue through __map_file, which in Debian's Emscripten (3.1.6)
// hands back MAP_FAILED as if it were a mapping, for a file that is there as for one that is
// not, so gettext reads from address -1 and the page stops. The browser build links this one
// instead: it reads the file into memory. musl frees a catalogue's memory only when it cannot
// use it at all (unmapping it), which never happens to a catalogue read whole, so it lives as
// long as the page; Emscripten keeps the time zone in JavaScript and maps nothing else here.
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" const unsigned char* __map_file(const char* pathname, std::size_t* size) {
    std::FILE* file = std::fopen(pathname, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    unsigned char* contents = nullptr;
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0 && (length = std::ftell(file)) > 0 &&
        std::fseek(file, 0, SEEK_SET) == 0) {
        contents = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(length)));
        if (contents != nullptr && std::fread(contents, 1, static_cast<std::size_t>(length),
                                              file) != static_cast<std::size_t>(length)) {
            std::free(contents);
            contents = nullptr;
        }
    }
    std::fclose(file);
    if (contents != nullptr) {
        *size = static_cast<std::size_t>(length);
    }
    return contents;
}
