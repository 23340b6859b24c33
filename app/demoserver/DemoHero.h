// One hero of the demo's exchange and the four the server sends (two before the client switches to
// decoded hand-over, two after): its Hero frame body, and the item-count sum the client's HeroAck
// must carry. The second of each pair goes compressed. One hero's experience needs more than 32
// bits, so a client that reads the long field short shows up in the acknowledgement.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vessa::demo {

struct DemoHero {
    int32_t seq = 0;
    std::string name;
    int16_t level = 0;
    int64_t exp = 0;
    std::vector<std::pair<int32_t, int16_t>> items;  // id, count

    std::vector<uint8_t> Body() const;
    int32_t Sum() const;

    static const std::vector<DemoHero>& All();
};

}  // namespace vessa::demo
