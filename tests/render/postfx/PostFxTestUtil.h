// Shared helpers of the post-processing tests: shader bundles packed at test time.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/pack/PackTool.h"
#include "tests/engine/assets/AssetTestUtil.h"

namespace postfxtest {

// Packs the given files (relative path, text) into `dir/name` and returns the bundle's path.
inline std::string PackBundle(const vessa::test::TempDir& dir, const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [rel, text] : files) vessa::test::WriteFile(dir / (name + ".in") / rel, text);
    std::ostringstream out, err;
    std::string bundle = (dir / name).string();
    int rc = vessa::pack::PackTool::Run({"bundle", "-o", bundle, "--dir", (dir / (name + ".in")).string()},
                                        out, err);
    EXPECT_EQ(rc, 0) << err.str();
    return bundle;
}

// A declared shader of that name with `passes` passes (the pass count tells same-named shaders apart).
inline std::string ShaderJson(const std::string& name, int passes = 1) {
    std::string list;
    for (int i = 0; i < passes; ++i) list += i ? ", {}" : "{}";
    return R"({"name": ")" + name + R"(", "passes": [)" + list + "]}";
}

}  // namespace postfxtest
