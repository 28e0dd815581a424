#pragma once
// Opens the windows of the game map's comic and Flash elements for the game
// manager: a modal window named after the element with the level window in
// it, configured in the order each kind expects and built (CInit); the game
// manager starts it. Null for any other kind. Main thread only.

class TGameElementInterface;
struct tElement;

TGameElementInterface* OpenComicElement(tElement& element, bool bonus);
