/*
 * Follows a list's items into the panel that shows them, checking the panel's children and each
 * image's parent after appends, a clear and a change of panel.
 */
#include "platform/ui/image.h"
#include "platform/ui/items_control.h"
#include "platform/ui/stack_panel.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace platform::ui;

namespace {

TEST(ItemsControl, ThePanelHoldsTheItemsInOrderThroughAppendsClearsAndANewPanel) {
    auto list = std::make_shared<ItemsControl>();
    std::vector<std::shared_ptr<UIElement>> images;
    for (int i = 0; i < 4; ++i) {
        images.push_back(std::make_shared<Image>());
    }
    list->Items().Append(images[0]);
    list->Items().Append(images[1]);
    ASSERT_TRUE(list->ItemsPanelRoot());
    EXPECT_EQ(list->ItemsPanelRoot()->Children(), (std::vector{images[0], images[1]}));
    EXPECT_EQ(images[1]->Parent(), list->ItemsPanelRoot());

    list->Items().Clear();
    EXPECT_TRUE(list->ItemsPanelRoot()->Children().empty());
    EXPECT_EQ(images[1]->Parent(), nullptr);

    // Replaces the panel while the list is empty; the later appends must land in the new root.
    list->ItemsPanel([] { return std::make_shared<StackPanel>(); });
    // Differs from the order of creation, so the children can match only if they follow the order
    // of appending.
    for (int i : {3, 2, 0}) {
        list->Items().Append(images[i]);
    }
    EXPECT_EQ(list->ItemsPanelRoot()->Children(), (std::vector{images[3], images[2], images[0]}));
    EXPECT_EQ(images[2]->Parent(), list->ItemsPanelRoot());
}

} // namespace
