/*
 * widget.h --
 *
 *	What every widget shares: the head of its record, the description
 *	of a widget type (its option table, subcommands, messages and
 *	procedures), and the procedures of widget.cpp that create a widget,
 *	run its widget command, schedule its display, follow its text
 *	variable and take it down again.
 */

#ifndef VORN_WIDGET_H
#define VORN_WIDGET_H

#include "toolkit.h"

struct VornWidget;

/*
 * A subcommand of a widget command: matched when the word typed has the
 * name's first letter, is at least minLength long and is a prefix of the
 * name. kinds holds the kind bits of the widgets that have it (0: every
 * widget of the type). Tables are in the order of their message lists.
 */

typedef int (VornSubcmdProc) (struct VornWidget *widgetPtr,
		    Tcl_Interp *interp, int argc, const char *argv[]);

typedef struct VornSubcommand {
    const char *name;
    int minLength;
    int kinds;
    VornSubcmdProc *proc;
} VornSubcommand;

/*
 * Applies option words (VORN_CONFIG_ARGV_ONLY in flags: only those) and
 * brings the widget up to date. Returns a Tcl code.
 */

typedef int (VornWidgetConfigureProc) (Tcl_Interp *interp,
		    struct VornWidget *widgetPtr, int argc, const char *argv[],
		    int flags);

/*
 * Called after the text variable has written a new value into the text
 * field: the widget lays itself out again and redisplays.
 */

typedef void (VornTextChangedProc) (struct VornWidget *widgetPtr);

/*
 * Removes, with Vorn_UntraceWidgetVar, the traces on the widget's own
 * variables (all but the -textvariable, which the core looks after).
 */

typedef void (VornUntraceProc) (struct VornWidget *widgetPtr);

/*
 * Evaluates a script of the widget's from its display procedure (a scroll
 * command, say); see Vorn_DisplayReport.
 */

typedef void (VornReportProc) (struct VornWidget *widgetPtr);

typedef struct VornWidgetType {
    const char *usage;		/* Widget command without a subcommand;
				 * %s: the command name. */
    const char *badOption;	/* Unknown subcommand; %s: the word, then
				 * the list of the kind's subcommands. */
    const VornSubcommand *subcommands;	/* Ends with a NULL name. */
    VornConfigSpec *configSpecs;	/* The option table. */
    VornWidgetConfigureProc *configureProc;
    Tcl_IdleProc *displayProc;
    Tcl_FreeProc *destroyProc;	/* Deferred free of the record. */
    int textOffset;		/* char * text field, or -1. */
    int textVarOffset;		/* char * -textvariable field, or -1. */
    VornTextChangedProc *textChangedProc;
    VornUntraceProc *untraceProc;	/* NULL: no variables of its own. */
} VornWidgetType;

/*
 * The head of every widget record; the record's own fields follow.
 */

typedef struct VornWidget {
    VornWindow *window;		/* NULL once destruction has begun. */
    Tcl_Interp *interp;
    Tcl_Command widgetCmd;
    const VornWidgetType *typePtr;
    int kindMask;		/* Kind bits for the configuration engine
				 * and the subcommand table; 0: none. */
    int flags;			/* REDRAW_PENDING, then the widget's
				 * own bits. */
} VornWidget;

#define REDRAW_PENDING	0x1

extern VornWidget *Vorn_CreateWidget(Tcl_Interp *interp, VornWindow *winPtr,
		    const VornWidgetType *typePtr, size_t size, int kindMask);
extern int	Vorn_FinishWidget(Tcl_Interp *interp, VornWidget *widgetPtr,
		    int argc, const char *argv[]);
extern const char *Vorn_CommandTail(const char *name);
extern int	Vorn_AnchorLine(VornAnchor anchor, int height);
extern int	Vorn_WidgetCgetCmd(VornWidget *widgetPtr, Tcl_Interp *interp,
		    int argc, const char *argv[]);
extern int	Vorn_WidgetConfigureCmd(VornWidget *widgetPtr,
		    Tcl_Interp *interp, int argc, const char *argv[]);
extern void	Vorn_ScheduleDisplay(VornWidget *widgetPtr);
extern VornWindow *Vorn_BeginDisplay(VornWidget *widgetPtr);
extern VornWindow *Vorn_DisplayReport(VornWidget *widgetPtr,
		    VornReportProc *proc);
extern char *	Vorn_CopyString(const char *string);
extern char *	Vorn_KeepTextVar(VornWidget *widgetPtr);
extern int	Vorn_TakeBackVarName(char **namePtr, char **keptPtr);
extern int	Vorn_TraceTextVar(VornWidget *widgetPtr, char *kept);
extern void	Vorn_UntraceTextVar(VornWidget *widgetPtr);
extern ClientData vornTraceSentinel;
extern int	Vorn_TraceWidgetVar(VornWidget *widgetPtr, const char *name,
			    Tcl_VarTraceProc *proc);
extern void	Vorn_UntraceWidgetVar(VornWidget *widgetPtr,
			    const char *name, Tcl_VarTraceProc *proc);
extern VornWindow *Vorn_CreateWidgetWindow(Tcl_Interp *interp,
			    ClientData clientData, int argc, const char *argv[],
			    const char *wrongArgs, int toplevel);
extern int	Vorn_WidgetWrongArgs(Tcl_Interp *interp, const char *argv[],
			    const char *form);
extern void	Vorn_RestoreWidgetVar(VornWidget *widgetPtr,
			    Tcl_Interp *interp, const char *name1,
			    const char *name2, int flags, const char *text,
			    char **namePtr, Tcl_VarTraceProc *proc);

/* What a scroll report ran with; see Vorn_MarkReport. */

typedef struct VornReportMark {
    Tcl_DString command;
    char view[TCL_DOUBLE_SPACE * 2 + 4];
} VornReportMark;

extern void	Vorn_MarkReport(VornReportMark *markPtr, const char *command,
			    const char *view);
extern int	Vorn_ReportChanged(VornReportMark *markPtr,
			    const char *command, const char *view);

#endif /* VORN_WIDGET_H */
