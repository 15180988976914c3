/*
 * Plain constant data: two colour tables of sixteen entries each.
 */
#include "shell/palettes.h"

// The empty initialiser zeroes every component, which makes all entries black.
const PaletteEntry kBlackPalette[16] = {};

//                                             blue green red
const PaletteEntry kDefaultWorkingPalette[16] = {
    {60, 60, 60, 0}, {0, 0, 0, 0},   {44, 44, 60, 0}, {0, 0, 60, 0},
    {0, 36, 0, 0},   {0, 60, 60, 0}, {8, 24, 44, 0},  {60, 0, 0, 0},
    {60, 60, 60, 0}, {0, 0, 0, 0},   {8, 48, 16, 0},  {0, 24, 4, 0},
    {8, 8, 60, 0},   {0, 56, 60, 0}, {8, 12, 32, 0},  {60, 44, 0, 0},
};
