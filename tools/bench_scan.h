// The lengths `kelto_bench --scan` times for each kind: every length a cache
// holds and at least one length of every branch of the kind's planner. When a
// planner gains a branch or a cache a length, add it here and to the
// README's table (a test checks the cached lengths).
#pragma once

namespace kelto::tools {

struct ScanRow {
    const char* kind;     // as printed by the tools
    const char* lengths;  // in the --lengths syntax
};

inline constexpr ScanRow kScanRows[] = {
    // Identity 1; cached 2-27, 29-32, 35-37, 42, 48, 49, 64, 81, 128, 216,
    // 243, 256, 512; split radix 544, 1024, 4096, 65536; mixed radix 6 (60),
    // 9 (45), 3 (33), 5 (40), 7 (28), 11 (44), 13 (52), 2 (34); FFT for odd
    // lengths (41, 289) and for 2^5 | N from 1000 on (1184).
    {"dct2", "1-37,40-42,44,45,48,49,52,60,64,81,128,216,243,256,289,512,544,1024,1184,4096,65536"},
    // Length 1; cached 2-16, 18, 20, 21, 24, 26, 28, 30, 32, 35, 36, 64;
    // mixed radix 9 (27, 45), 7 (49), 5 (25, 40), 3 (33, 48); split radix
    // 128, 256, 1024, 4096, 65536; FFT (17, 19, 22, 23, 29, 31, 34, 37).
    {"dct3", "1-37,40,45,48,49,64,128,256,1024,4096,65536"},
    // Cached 1-14, 16-20, 22-24, 26-30, 32; radix 9 (36, 45), 7 (21, 35),
    // 5 (15, 25), 11 (33), 13 (39, 52), 17 (34), 19 (38), 3 (48); odd FFT
    // (31, 37); radix 2 over a DCT-II (64, 128, 1024, 4096, 65536); mixed
    // radix 2 (46); complex FFT (92).
    {"dct4", "1-39,45,46,48,52,64,92,128,1024,4096,65536"},
    // Butterflies 2-9, 16; radix 3 up to 24 (12, 15, 18, 21, 24); split
    // radix (32, 64, 1024, 4096); FFT (1, 10, 11, 13, 27, 1000).
    {"dst2", "1-24,27,32,64,1000,1024,4096"},
    // Cached 2-5, 8, 16; split radix (32, 64, 1024, 4096); FFT (1, 6, 7, 9-15, 17, 1000).
    {"dst3", "1-17,32,64,1000,1024,4096"},
    // Butterflies 2-9, 17; FFT for even lengths (10, 16, 1000, 1024); one
    // split-radix step for odd ones (11, 13, 15, 33, 1025, 4097).
    {"dct1", "2-17,33,1000,1024,1025,4097"},
    // Over the DCT-IV planner: a few lengths of its branches.
    {"dst4", "2,8,15,31,46,64,92,1024"},
    // Butterflies 2, 3, 4, 8; FFT otherwise.
    {"dct7", "1-9,16,64,1000,1024"},
    // Butterflies 2-8, 16; FFT otherwise.
    {"dst7", "1-9,16,17,64,1000,1024"},
    // One FFT-based algorithm each.
    {"dst1", "1,2,8,27,64,1000,1024"},
    {"dct5", "1,2,8,27,64,1000,1024"},
    {"dst5", "1,2,8,27,64,1000,1024"},
    {"dct6", "1,2,8,27,64,1000,1024"},
    {"dst6", "1,2,8,27,64,1000,1024"},
    {"dct8", "1,2,8,27,64,1000,1024"},
    {"dst8", "1,2,8,27,64,1000,1024"},
    // Over the DCT-IV planner (coefficients per frame, even, at least 4).
    {"mdct", "4,8,16,32,46,64,92,256,1024"},
    // Its own FFT-based algorithm (coefficients per frame, a multiple of 4).
    {"imdct", "4,8,12,16,44,64,256,1024"},
};

}  // namespace kelto::tools
