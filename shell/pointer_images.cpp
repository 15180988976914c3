/*
 * Ties each pointer's data to an Image record that picks all four colour planes (0x0F), leaving
 * the opacity mask behind them in the data outside the image.
 */
#include "shell/pointer_images.h"

#include "shell/pictures.h"

const Image kArrowImage{0, 0, kArrowPointerWidth, kArrowPointerHeight, kArrowPointerDepth, kArrowPointerData,
                        0x0F, 0, nullptr};
const Image kWatchImage{0, 0, kWatchPointerWidth, kWatchPointerHeight, kWatchPointerDepth, kWatchPointerData,
                        0x0F, 0, nullptr};
const Image kCrossHairImage{0, 0, kCrossHairPointerWidth, kCrossHairPointerHeight, kCrossHairPointerDepth,
                            kCrossHairPointerData, 0x0F, 0, nullptr};
