/*
 * Builds a machine, binds it, checks bound() and unbinds it.
 */
#include <gtest/gtest.h>

#include "pc/machine.h"

TEST(Machine, BuildsAndBinds) {
    pc::Machine m;
    pc::bind(&m);
    EXPECT_TRUE(pc::bound());
    pc::bind(nullptr);
}
