/*
 * colorPair.h --
 *
 *	Private interface of the colour-pair allocator, for its tests.
 */

#ifndef VORN_COLORPAIR_H
#define VORN_COLORPAIR_H

extern void	VornResetColorPairs(int colorPairs);

#endif /* VORN_COLORPAIR_H */
