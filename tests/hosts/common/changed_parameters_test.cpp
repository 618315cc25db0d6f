// The queue of parameters to write back: by index, smallest first, each
// once; an id no parameter has queues nothing.
#include <gtest/gtest.h>

#include <memory>

#include "core/framework/chost.h"
#include "core/component/velora.h"
#include "hosts/common/changed_parameters.h"

namespace {

TEST(ChangedParameters, IndicesComeOutSmallestFirstAndOnceEach)
{
    auto component = std::make_shared<kl1::velora>();
    component->set_host(std::make_shared<kl1::chost_v1>(component));
    kl1::changed_parameter_queue queue;
    for (const int index : {7, 2, 7})
        queue.note(*component, component->get_parameter(index)->get_id());
    queue.note(*component, kl1::id("No Such Parameter"));
    EXPECT_EQ(queue.pop(), 2);
    EXPECT_EQ(queue.pop(), 7);
    EXPECT_EQ(queue.pop(), -1);
    component->detach_host();
}

} // namespace
