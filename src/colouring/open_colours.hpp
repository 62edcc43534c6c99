#pragma once

class GameUi;

// The first colour number after `after`, counting on from it and wrapping past the last to 1,
// that still has tiles to colour; `after` itself comes last. 0 when every colour is complete.
// With `after` 0 it is the lowest-numbered colour with tiles left.
int nextOpenColour(const GameUi& ui, int after);

// With auto-advance on, once the tile just coloured completed colour `completed`, selects the
// next colour with tiles left as the colour bar would; a finished picture keeps its selection.
// A sweep that did it colours nothing more until its finger lifts.
void advanceAfterCompleting(GameUi& ui, int completed);
