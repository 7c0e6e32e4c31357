/*
 * vcurses.h --
 *
 *	The toolkit's curses layer. It presents the screen library to the
 *	rest of the toolkit with the values the toolkit was designed around:
 *	colour numbers black 0, blue 1, green 2, cyan 3, red 4, magenta 5,
 *	yellow 6, white 7; a 32-bit cell value holding a 16-bit character,
 *	the alternate-character-set bit and the attribute and colour-pair
 *	bits; and a fixed set of key codes. vcurses.cpp is the only file that
 *	includes the host's curses header; it translates these values into
 *	the host library's own when it draws and when it reads keys.
 */

#ifndef VORN_VCURSES_H
#define VORN_VCURSES_H

#include <stdint.h>

typedef uint32_t VcCell;
typedef struct VcWindow VcWindow;	/* Opaque: the host's window. */

#define VC_OK		0
#define VC_ERR		(-1)

/*
 * Cell layout: character in bits 0-15, then the attribute bits, then the
 * colour pair in bits 24-31.
 */

#define VC_A_CHARTEXT	0x0000ffffu
#define VC_A_ALTCHARSET	0x00010000u
#define VC_A_UNDERLINE	0x00100000u
#define VC_A_REVERSE	0x00200000u
#define VC_A_BLINK	0x00400000u
#define VC_A_BOLD	0x00800000u
#define VC_A_STANDOUT	(VC_A_REVERSE | VC_A_BOLD)
#define VC_A_NORMAL	0u
#define VC_A_ATTRIBUTES	0xffff0000u
#define VC_A_COLOR	0xff000000u
#define VC_PAIR_SHIFT	24
#define VC_COLOR_PAIR(n)   (((VcCell) (n)) << VC_PAIR_SHIFT)
#define VC_PAIR_NUMBER(a)  ((int) (((VcCell) (a)) >> VC_PAIR_SHIFT))

/*
 * The cell format holds eight bits of pair number: at most 255 pairs are
 * ever reported, whatever the terminal offers.
 */

#define VC_MAX_PAIRS	256

#define VC_COLOR_BLACK	 0
#define VC_COLOR_BLUE	 1
#define VC_COLOR_GREEN	 2
#define VC_COLOR_CYAN	 3
#define VC_COLOR_RED	 4
#define VC_COLOR_MAGENTA 5
#define VC_COLOR_YELLOW	 6
#define VC_COLOR_WHITE	 7

/*
 * Key codes returned by Vc_GetKey for special keys. Ordinary bytes come
 * back as their values 0-255.
 */

#define VC_KEY_DOWN	 0x102
#define VC_KEY_UP	 0x103
#define VC_KEY_LEFT	 0x104
#define VC_KEY_RIGHT	 0x105
#define VC_KEY_HOME	 0x106
#define VC_KEY_BACKSPACE 0x107
#define VC_KEY_F0	 0x108
#define VC_KEY_F(n)	 (VC_KEY_F0 + (n))	/* F1 .. F35 */
#define VC_KEY_DC	 0x14a
#define VC_KEY_IC	 0x14b
#define VC_KEY_NPAGE	 0x152
#define VC_KEY_PPAGE	 0x153
#define VC_KEY_PRINT	 0x15a
#define VC_KEY_BTAB	 0x15f
#define VC_KEY_BEG	 0x160
#define VC_KEY_CANCEL	 0x161
#define VC_KEY_COMMAND	 0x163
#define VC_KEY_END	 0x166
#define VC_KEY_HELP	 0x169
#define VC_KEY_OPTIONS	 0x16f
#define VC_KEY_REDO	 0x171
#define VC_KEY_REFERENCE 0x172
#define VC_KEY_SELECT	 0x17f
#define VC_KEY_SUSPEND	 0x195
#define VC_KEY_UNDO	 0x196

/*
 * Results of Vc_GetKey that are not keys: a special key the toolkit has
 * no code for (something was read, nothing is to be delivered) and a
 * change of the terminal's size.
 */

#define VC_KEY_NONE	 (-2)
#define VC_KEY_RESIZE	 (-3)

/*
 * Graphic characters: the character part of an alternate-character-set
 * cell. These are the classic VT100 line-drawing letters.
 */

#define VC_ACS(c)	(VC_A_ALTCHARSET | (VcCell) (c))

/* Screen set-up and modes. */

extern void	Vc_SetByteTerminal(int on);
extern int	Vc_Start(void);
extern void	Vc_End(void);
extern void	Vc_Suspend(void);
extern void	Vc_NoDelay(VcWindow *win, int on);
extern void	Vc_KeepScreenAtEnd(int keep);
extern void	Vc_Raw(void);
extern void	Vc_NoEcho(void);
extern void	Vc_NoNl(void);
extern void	Vc_SetWindowModes(VcWindow *win);
extern void	Vc_CursSet(int visible);
extern void	Vc_Beep(void);
extern int	Vc_Lines(void);
extern int	Vc_Cols(void);
extern int	Vc_BaudRate(void);
extern VcWindow *Vc_Stdscr(void);

/* Windows and output. */

extern VcWindow *Vc_NewWin(int nlines, int ncols, int y, int x);
extern void	Vc_DelWin(VcWindow *win);
extern int	Vc_MvWin(VcWindow *win, int y, int x);
extern void	Vc_TouchWin(VcWindow *win);
extern int	Vc_WMove(VcWindow *win, int y, int x);
extern int	Vc_WAddCh(VcWindow *win, VcCell cell);
extern int	Vc_WAddGlyph(VcWindow *win, uint32_t ch, int width);
extern int	Vc_WJoinGlyph(VcWindow *win, int y, int x, uint32_t ch);
extern void	Vc_WAttrSet(VcWindow *win, VcCell attrs);
extern void	Vc_WClear(VcWindow *win);
extern void	Vc_WNoutRefresh(VcWindow *win);
extern void	Vc_WRefresh(VcWindow *win);
extern void	Vc_DoUpdate(void);
extern void	Vc_RepaintAll(void);
extern unsigned long Vc_UpdateCount(void);
extern int	Vc_GetMaxX(VcWindow *win);
extern int	Vc_GetMaxY(VcWindow *win);
extern int	Vc_GetCurX(VcWindow *win);
extern int	Vc_GetCurY(VcWindow *win);

/* Colours. */

extern int	Vc_HasColors(void);
extern int	Vc_StartColor(void);
extern int	Vc_ColorPairs(void);
extern int	Vc_InitPair(int pair, int fg, int bg);

/* Input. */

extern int	Vc_GetKey(void);
extern int	Vc_UngetKey(int value);
extern void	Vc_FeedKeys(const int *values, int count);
extern int	Vc_KeyToByte(int code);
extern int	Vc_HasCapability(const char *capName);

/* Terminal services outside curses proper. */

extern void	Vc_SetMouseReporting(int on);
extern int	Vc_ResizeFd(void);
extern int	Vc_HandleResize(void);
extern void	Vc_EmergencyRestore(void);

#endif /* VORN_VCURSES_H */
