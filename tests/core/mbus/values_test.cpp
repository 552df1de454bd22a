#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "mbus/values.h"

namespace braidor::mbus {
namespace {

// The text the general 15-digit form gives for raw * 10^exponent.
std::string general_text(double raw, int exponent) {
    std::array<char, kNumberTextMax> buffer;
    return std::string(number_chars(scale_by_power_of_ten(raw, exponent), buffer));
}

std::string scaled_text(double raw, int exponent) {
    std::array<char, kNumberTextMax> buffer;
    return std::string(scaled_number_chars(raw, exponent, buffer));
}

TEST(ScaledNumberText, ReadsAsTheGeneralForm) {
    struct Case {
        double raw;
        int exponent;
        const char* text;
    };
    const Case cases[] = {
        {12345, -3, "12.345"},
        {0, -3, "0"},
        {-0.0, 2, "0"},
        {-1345678, -3, "-1345.678"},
        {12345678, 3, "12345678000"},
        {1200, -2, "12"},
        {1205, -2, "12.05"},
        {1, -4, "0.0001"},
        {1, -5, "1e-05"},            // the general form switches to an exponent
        {-25, -6, "-2.5e-05"},
        {999999999999999, 0, "999999999999999"},
        {1000000000000000, 0, "1e+15"},
        {1, 15, "1e+15"},
        {99999, 10, "999990000000000"},
        {123, -22, "1.23e-20"},
        {7, -30, "7e-30"},
        {7, 30, "7e+30"},
        {1.5, 0, "1.5"},             // not a whole number
        {-2147483648.0, -9, "-2.147483648"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.raw) + " e" + std::to_string(c.exponent));
        EXPECT_EQ(scaled_text(c.raw, c.exponent), c.text);
        EXPECT_EQ(general_text(c.raw, c.exponent), c.text);
    }
}

// Whole numbers of every length, sign and number of trailing zeros, at
// every exponent a record can reach: the same text as the general form.
TEST(ScaledNumberText, AgreesWithTheGeneralFormEverywhere) {
    std::mt19937_64 random(19);
    int compared = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        for (int n = 0; n < 300; ++n) {
            std::int64_t value = 0;
            for (int d = 0; d < digits; ++d) value = value * 10 + static_cast<std::int64_t>(random() % 10);
            const int zeros = static_cast<int>(random() % 4);
            for (int z = 0; z < zeros && value < 100000000000000000; ++z) value *= 10;
            const double raw = static_cast<double>(n % 2 ? -value : value);
            for (int exponent = -30; exponent <= 20; ++exponent) {
                ASSERT_EQ(scaled_text(raw, exponent), general_text(raw, exponent)) << raw << " e" << exponent;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 200000);
}

}  // namespace
}  // namespace braidor::mbus
