#pragma once

// The settings that choose one of a few ways, by name. Each value is the
// number the preferences, documents and settings sets store, so a file
// written before reads the same; a stored number that names no way (a
// hand-edited file) is kept as it is and read as the "any other" case of its
// users.

// A setting that holds one of the ways of E. The program reads and assigns
// the way; the settings registry, the stored files and the windows that show
// the setting as a list row read and write its number, stored.
template <class E> class ModeSetting {
  public:
    constexpr ModeSetting(E mode) : stored(int(mode)) {}
    constexpr operator E() const { return E(stored); }
    constexpr ModeSetting &operator=(E mode) {
        stored = int(mode);
        return *this;
    }

    int stored;
};

// How the index pages open a picture (ZuvuroHTML::ImagesInHTML).
enum class IndexLayout : int {
    PictureFiles = 0, // the picture file itself
    HTMLPages = 1,    // a picture page of its own
    PHPPage = 2,      // one server-side page for every picture, in PHP
    ASPPage = 3,      // the same in ASP
    Lightbox = 4,     // the picture over the index page
    LightboxSet = 5,  // the same, with next and previous through the set
};

// The lightbox an index layout shows its pictures in, if any.
enum class LightboxKind { None, Single, Set };
constexpr LightboxKind LightboxOf(IndexLayout layout) {
    switch (layout) {
    case IndexLayout::Lightbox:
        return LightboxKind::Single;
    case IndexLayout::LightboxSet:
        return LightboxKind::Set;
    default:
        return LightboxKind::None;
    }
}

// How a size setting measures a thumbnail (ZuvuroStrings::Size4Thumbs) or a
// resized picture (ZuvuroStrings::Size4Pics).
enum class SizeMode : int {
    Width = 0,
    Height = 1,
    LongestSide = 2, // never enlarged
    Percent = 3,
};

// Where a picture page shows its links to the other pictures
// (ZuvuroHTML::LinksInImageHTML, kept as its stored number).
enum class LinkPlaces : int {
    None = 0,
    Above = 1, // above the picture
    Below = 2,
    AboveAndBelow = 3,
};
constexpr bool LinksAbove(LinkPlaces places) {
    return places == LinkPlaces::Above || places == LinkPlaces::AboveAndBelow;
}
constexpr bool LinksBelow(LinkPlaces places) {
    return places == LinkPlaces::Below || places == LinkPlaces::AboveAndBelow;
}

// Where the gallery's links open (ZuvuroStrings::PutTargetWindow).
enum class LinkTarget : int {
    SameWindow = 0,
    NewWindow = 1,
    Script = 2, // a window of the picture's size, opened by a script
};
