// Reading a 65-point CUBE file with read_cube_lut, against only reading the
// same file's lines and splitting them at spaces, in the same run.
#include <fmt/format.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "core/lut/lut_data.h"
#include "core/framework/strings.h"

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 9;
    constexpr int edge = 65;
    const std::string path = (std::filesystem::temp_directory_path() / "velora_bench_65.cube").string();
    {
        // As grading tools write them: a title, the size, six decimals.
        std::ofstream out(path, std::ios::binary);
        out << "TITLE \"bench\"\nLUT_3D_SIZE 65\n";
        for (int b = 0; b < edge; ++b)
            for (int g = 0; g < edge; ++g)
                for (int r = 0; r < edge; ++r)
                    out << fmt::format("{:.6f} {:.6f} {:.6f}\n", r / 64.0 * 0.97 + 0.01, g / 64.0 * 0.95,
                                       b / 64.0 * 0.9 + 0.05);
    }

    std::size_t sink = 0;
    auto read = [&] {
        bool ok = false;
        const kl1::lut_data lut = kl1::read_cube_lut(path, &ok);
        if (!ok || lut.edge_length != edge)
            std::exit(1);
        sink += lut.points.size();
    };
    auto lines_and_split = [&] {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line))
            sink += kl1::split(line, ' ', 0).size();
    };

    const velora_bench::pair_result t = velora_bench::side_by_side(read, lines_and_split, rounds);
    std::printf("65-point CUBE file (%ju bytes, %d data lines), %d rounds (medians)\n",
                static_cast<std::uintmax_t>(std::filesystem::file_size(path)), edge * edge * edge, rounds);
    std::printf("  read_cube_lut:             %7.1f ms\n", t.a_ms);
    std::printf("  read lines and split them: %7.1f ms\n", t.b_ms);
    std::printf("  ratio read / lines+split: %.2f  (target below 2)\n", t.a_ms / t.b_ms);
    std::filesystem::remove(path);
    return sink > 0 && t.a_ms / t.b_ms < 2.0 ? 0 : 1;
}
