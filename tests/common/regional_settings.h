#pragma once

// The user's regional settings, set as each platform keeps them, for tests
// of the decimal separator that the program reads from them.
// LongSeparator: a separator of more than one byte, which the program does
// not take.
enum class Region { FullStop, German, LongSeparator };

// Returns false when the setting could not be made.
[[nodiscard]] bool UseRegion(Region region);

// Announces a change of the settings to the running program as the platform
// does, for it to read them again; the program sees it once its events are
// processed.
void AnnounceRegionChange();
