#pragma once

// The user's regional settings, set as each platform keeps them, for tests
// of the decimal separator that the program reads from them.
enum class Region { FullStop, German };

void UseRegion(Region region);
