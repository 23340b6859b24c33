#include "app/demoserver/DemoHero.h"

#include "app/demoserver/BodyWriter.h"

namespace vessa::demo {

std::vector<uint8_t> DemoHero::Body() const {
    BodyWriter w;
    w.Int(seq).String(name).Short(level).Long(exp).Short(static_cast<int16_t>(items.size()));
    for (const auto& [id, count] : items) w.Int(id).Short(count);
    return w.bytes();
}

int32_t DemoHero::Sum() const {
    int32_t sum = 0;
    for (const auto& item : items) sum += item.second;
    return sum;
}

const std::vector<DemoHero>& DemoHero::All() {
    static const std::vector<DemoHero> heroes = {
        {1, "Aria", 12, 34567, {{101, 3}, {102, 4}, {103, 5}}},
        {2, "Borin", 7, 5000000000LL, {{201, 1}, {202, 9}}},
        {3, "Cael", 20, 98765, {{301, 2}, {302, 6}, {303, 4}}},
        {4, "Dara", 33, 123456789012LL, {{401, 7}}},
    };
    return heroes;
}

}  // namespace vessa::demo
