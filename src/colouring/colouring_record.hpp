#pragma once

class GameUi;

namespace platform {
class Engine;
}

// The order in which the open picture's tiles were coloured is kept by the open picture
// (store/open_picture), which Tile::Coloring tells of each tile and every saver writes beside
// the save file. This reads it back when a picture opens, once ReadImage has built the grid
// from the progress image, and checks it against the grid.
//
// The order is whole when the file reads well, or when there was none and the player had
// coloured no tile; a corrupt file (one log line) or a missing one under coloured tiles leaves
// it partial: nothing is kept or written and there is no replay until a reset starts a new
// order. An order that reads well but disagrees with the picture (a kill between a save's two
// writes, a save file that fell back to the grey image) is mended from the picture, with one
// log line: see mendColouringOrder.
void readColouringOrder(platform::Engine& engine, const GameUi& ui);
