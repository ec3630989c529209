// Textures by asset name: a drawn stand-in is used, quietly, only where no bundles are loaded; a
// name the loaded bundles lack is a logged error and still gets the stand-in; a name added in
// code wins over both.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/render/Texture2D.hpp"
#include "platform/render/TextureLibrary.hpp"

namespace {

TEST(TextureLibrary, TextureOrFallsBackOnlyWhereNothingProvidesTheName) {
    const auto fallback = std::make_shared<render::Texture2D>(1, 1);
    const auto added = std::make_shared<render::Texture2D>(3, 3);
    render::Texture2D picture(5, 4);
    const std::vector<std::uint8_t> png = picture.EncodeToPNG();
    ASSERT_FALSE(png.empty());
    struct Case {
        const char* what;
        bool source;  // bundles that hold "tex_in_bundle"
        bool add;     // "tex_added" added in code
        const char* name;
        int width;  // of the texture handed back: 1 the fallback
        bool error;
    };
    const Case cases[] = {
        {"no bundles: the fallback, nothing logged", false, false, "tex_in_bundle", 1, false},
        {"no bundles, but added in code", false, true, "tex_added", 3, false},
        {"from the bundles", true, false, "tex_in_bundle", 5, false},
        {"added in code wins over the bundles", true, true, "tex_added", 3, false},
        {"not in the bundles: the fallback and an error", true, false, "tex_missing", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        render::TextureLibrary::Reset();
        if (c.source) {
            render::TextureLibrary::SetSource([&png](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
                if (name == "tex_in_bundle" || name == "tex_added") return png;
                return std::nullopt;
            });
        }
        if (c.add) render::TextureLibrary::Add("tex_added", added);
        const engine::CaptureLogSink log;
        const render::TextureHandle texture = render::TextureLibrary::TextureOr(c.name, fallback);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Width(), c.width);
        EXPECT_EQ(log.Contains("could not be loaded", engine::LogLevel::Error), c.error);
    }
    render::TextureLibrary::Reset();
}

}  // namespace
