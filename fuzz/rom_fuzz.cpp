// The game details and the ROM list of a file of arbitrary bytes: the input's parts are laid at
// the four header positions of an image whose length the input chooses.
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "fuzz_input.h"
#include "report/rom_list.h"
#include "rom/game_details.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t length =
        (static_cast<std::size_t>(data[0]) << 9 | static_cast<std::size_t>(data[1]) << 1) % 0x10300;
    fuzz_input input(data + 2, size - 2);
    std::string image(length, '\0');
    for (const std::size_t at : {0x81C0u, 0x101C0u, 0x7FC0u, 0xFFC0u}) {
        const std::string part = input.next();
        for (std::size_t i = 0; i < part.size() && at + i < image.size(); ++i) image[at + i] = part[i];
    }
    const std::string name = "g.smc";
    const std::string file = scratch_file(name.c_str());
    { std::ofstream(file, std::ios::binary | std::ios::trunc) << image; }
    const std::string directory = file.substr(0, file.size() - name.size() - 1);

    platform::caseless_index names;
    const loadermod::game_details details = loadermod::read_game_details(directory, name, names);
    FUZZ_CHECK(details.status.ok());
    FUZZ_CHECK(details.labtitle.size() == 21);
    FUZZ_CHECK(!details.labtype.empty() && !details.labsize.empty() && !details.labssize.empty() &&
               !details.labram.empty());
    const std::string list = report::rom_list(directory, {name});
    FUZZ_CHECK(list.ends_with(std::string(80, '-') + "\r\n"));
    FUZZ_CHECK(list.find("NO. of ROMs =  0 ") != std::string::npos ||
               list.find("NO. of ROMs =  1 ") != std::string::npos);
    return 0;
}
