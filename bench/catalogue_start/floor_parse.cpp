// The floor of the catalogue-start bench, beside `curl`: the index file read whole and given to
// simdjson's bare DOM parse, nothing built from it. Prints "entries=N parse_ms=X".
//   bench_catalogue_start FILE
#include <simdjson.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_catalogue_start INDEX_FILE\n");
        return 2;
    }
    auto started = std::chrono::steady_clock::now();
    simdjson::padded_string text;
    if (simdjson::padded_string::load(argv[1]).get(text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(text).get(root)) {
        std::fprintf(stderr, "%s is not valid JSON\n", argv[1]);
        return 1;
    }
    simdjson::dom::array entries;
    if (root.get_array().get(entries)) {
        std::fprintf(stderr, "%s is not an array\n", argv[1]);
        return 1;
    }
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    std::printf("entries=%zu parse_ms=%.2f\n", entries.size(), ms);
    return 0;
}
