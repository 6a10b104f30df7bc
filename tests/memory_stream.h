// A stream of the test's own, for code that writes its lines to the stream it
// is given; what was written is read back from memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

struct memory_stream {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&data, &size);

    ~memory_stream()
    {
        std::fclose(file);
        std::free(data);
    }
    std::string text()
    {
        std::fflush(file);
        return std::string(data, size);
    }
};
