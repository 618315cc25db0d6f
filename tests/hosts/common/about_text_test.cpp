// The About text of the After Effects and Photoshop files, byte for byte.
#include <gtest/gtest.h>

#include <memory>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "hosts/common/about_text.h"

namespace {

class named_host : public kl1::chost_v1 {
public:
    using kl1::chost_v1::chost_v1;
    std::string get_name() override { return "AfterFX"; }
    kl1::version_info get_version() override { return {25, 1, 0, 73}; }
};

TEST(AboutText, NamesTheEffectItsMakerAndTheHostWithoutAFinalLineBreak)
{
    std::shared_ptr<kl1::icomponent_v1> component = std::make_shared<kl1::velora>();
    auto host = std::make_shared<named_host>(component);
    EXPECT_EQ(kl1::about_text(*component, *host),
              "Velora v3.2.0.0\nCopyright (c) Korvane Labs\n\nHost name: AfterFX\nHost version: v25.1.0.73");
}

} // namespace
