/*
 * menu.h --
 *
 *	The records of the menu widget, shared by its command code
 *	(menu.cpp) and its layout, drawing and posting (menuDraw.cpp).
 */

#ifndef VORN_MENU_H
#define VORN_MENU_H

#include "widget.h"

/* Entry types, also the shift of their kind bits (0x100 << type). */

#define COMMAND_ENTRY		0
#define SEPARATOR_ENTRY		1
#define CHECK_BUTTON_ENTRY	2
#define RADIO_BUTTON_ENTRY	3
#define CASCADE_ENTRY		4

/* Entry flags. */

#define ENTRY_SELECTED		0x1
#define ENTRY_NEEDS_REDISPLAY	0x4

/* Menu flags, after the core's REDRAW_PENDING. */

#define RESIZE_PENDING		0x2

struct MenuWidget;

typedef struct MenuEntry {
    int type;
    struct MenuWidget *menu;
    char *label;
    int labelLength;
    int underline;
    char *accel;
    int accelLength;
    VornUid state;
    int y;
    int indicatorOn;
    int bg, fg, attributes;
    int activeBg, activeFg, activeAttributes;
    int underlineFg, underlineAttributes;
    int selectFg;
    char *command;
    char *name;			/* -variable, or -menu of a cascade. */
    char *onValue;
    char *offValue;
    int flags;
} MenuEntry;

typedef struct MenuWidget {
    VornWidget widget;
    MenuEntry **entries;
    int numEntries;
    int active;
    int bg, fg, attributes;
    int activeBg, activeFg, activeAttributes;
    int disabledBg, disabledFg, disabledAttributes;
    int underlineFg, underlineAttributes;
    int selectFg;
    VornBorder *border;
    int labelWidth;
    int indicatorSpace;
    char *takeFocus;
    char *postCommand;
    MenuEntry *postedCascade;
    char *prevFocus;		/* Path name of the window that had the
				 * focus when the menu was posted. */
} MenuWidget;

extern void	VornMenuScheduleGeometry(MenuWidget *menuPtr);
extern void	VornMenuScheduleDisplay(MenuWidget *menuPtr,
		    MenuEntry *entryPtr);
extern void	VornMenuComputeGeometry(ClientData clientData);
extern void	VornMenuDisplay(ClientData clientData);
extern int	VornMenuPostCascade(Tcl_Interp *interp, MenuWidget *menuPtr,
		    MenuEntry *entryPtr);
extern void	VornMenuSetActive(MenuWidget *menuPtr, int index);
extern int	VornMenuParseIndex(Tcl_Interp *interp, MenuWidget *menuPtr,
		    const char *text, int lastOK, int *indexPtr);
extern VornSubcmdProc VornMenuPostCmd, VornMenuUnpostCmd,
		    VornMenuPostCascadeCmd, VornMenuYPositionCmd;

#endif /* VORN_MENU_H */
