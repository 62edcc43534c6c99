/*
 * Checks that componentAs gives the right answer for a component's own class, a base class and an
 * unrelated class, both when the answer is first worked out and when it is remembered. Two hundred
 * generated classes, every other one a Shape, are asked about in turn so that remembered answers
 * push each other out. Repeating the rounds matters: a wrong answer kept for another class would
 * only show on a later question.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "platform/core/component_cast.hpp"

namespace {

class Shape : public platform::ComponentOf<Shape> {};
class Plain : public platform::ComponentOf<Plain> {};
// Many classes, so that some share a slot of the table the answers are kept in: every other one
// is a shape.
template <int N>
class Numbered : public std::conditional_t<N % 2 == 0, platform::ComponentOf<Numbered<N>, Shape>,
                                           platform::ComponentOf<Numbered<N>>> {};

// If the table of answers grows, this has to stay large enough for classes to share slots, or the
// test passes without trying that.
constexpr int kClasses = 200;

// The sequence 0 to N - 1 expands to one make_unique for each number, so element i holds a
// Numbered<i> and its index alone tells whether it is a shape.
template <int... N>
std::array<std::unique_ptr<platform::Component>, sizeof...(N)> makeAll(
    std::integer_sequence<int, N...> /*numbers*/) {
    return {std::make_unique<Numbered<N>>()...};
}

TEST(ComponentCastTest, AnswersStayRightWhenClassesShareASlot) {
    const auto components = makeAll(std::make_integer_sequence<int, kClasses>{});
    // Asked in several rounds, so answers come both freshly cast and from the table, and
    // classes keep taking each other's slots.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kClasses; ++i) {
            platform::Component& component = *components[static_cast<std::size_t>(i)];
            const Shape* shape = platform::componentAs<Shape>(component);
            EXPECT_EQ(shape != nullptr, i % 2 == 0) << "class " << i << ", round " << round;
            if (shape != nullptr) {
                // The cast must lead back to the very same component, not merely to something
                // non-null.
                EXPECT_EQ(static_cast<const platform::Component*>(shape), &component);
            }
            // No numbered class derives from Plain, so this fills the table with negative answers
            // between the Shape questions.
            EXPECT_EQ(platform::componentAs<Plain>(component), nullptr) << "class " << i;
            EXPECT_EQ(platform::componentAs<platform::Component>(component), &component);
        }
    }
}

TEST(ComponentCastTest, ClassItselfBaseAndUnrelatedClass) {
    Shape shape;
    // Two is even, so this class has Shape as its base.
    Numbered<2> derived;
    Plain plain;
    struct Case {
        const char* name;
        platform::Component* component;
        bool isShape;
        bool isPlain;
    };
    const Case cases[] = {
        {"the class itself", &shape, true, false},
        {"a derived class", &derived, true, false},
        {"an unrelated class", &plain, false, true},
    };
    // The second round repeats questions that have already been answered once.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            // Asked through a const reference, so the const form of the cast is covered here; the
            // test above uses the non-const one.
            const platform::Component& component = *c.component;
            EXPECT_EQ(platform::componentAs<Shape>(component) != nullptr, c.isShape) << c.name;
            EXPECT_EQ(platform::componentAs<Plain>(component) != nullptr, c.isPlain) << c.name;
        }
    }
}

}  // namespace
