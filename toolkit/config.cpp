/*
 * config.cpp --
 *
 *	The configuration engine. A widget describes its options in a static
 *	table of VornConfigSpec rows; the procedures here apply option/value
 *	pairs to the widget record, fill the options not given from the
 *	option database or the table's defaults, answer "configure" and
 *	"cget", and free the values that own memory.
 *
 *	One table serves several widget kinds (rows carry kind bits from
 *	VORN_CONFIG_USER_BIT up) and both screen kinds (rows marked
 *	VORN_CONFIG_COLOR_ONLY or VORN_CONFIG_MONO_ONLY).
 */

#include <stdio.h>
#include <string.h>

#include "toolkit.h"

/*
 * Room for any error-information line built here: the formats cut their
 * strings to 40 or 50 bytes.
 */

#define INFO_SPACE 200

/*
 * Returns the screen bit whose rows are invisible for the window: the
 * monochrome rows on a colour screen, else the colour rows.
 */

static int
ExcludedScreenBit(VornWindow *winPtr)
{
    if (winPtr != NULL && winPtr->mainPtr != NULL
	    && (winPtr->mainPtr->flags & VORN_COLOR_SCREEN)) {
	return VORN_CONFIG_MONO_ONLY;
    }
    return VORN_CONFIG_COLOR_ONLY;
}

/*
 * Returns whether a row takes part for a caller that needs the kind bits
 * needFlags on a screen that excludes the rows with hateFlags.
 */

static inline int
RowVisible(const VornConfigSpec *rowPtr, int needFlags, int hateFlags)
{
    return (rowPtr->rowFlags & needFlags) == needFlags
	    && (rowPtr->rowFlags & hateFlags) == 0;
}

/*
 * Turns the names and defaults of the named rows not yet initialised into
 * uids and marks every row initialised. Changes the table.
 */

static void
InitTable(VornConfigSpec *table)
{
    VornConfigSpec *rowPtr;

    for (rowPtr = table; rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	if (rowPtr->optionName != NULL
		&& !(rowPtr->rowFlags & VORN_CONFIG_INITIALIZED)) {
	    if (rowPtr->databaseName != NULL) {
		rowPtr->databaseName = Vorn_GetUid(rowPtr->databaseName);
	    }
	    if (rowPtr->databaseClass != NULL) {
		rowPtr->databaseClass = Vorn_GetUid(rowPtr->databaseClass);
	    }
	    if (rowPtr->defaultValue != NULL) {
		rowPtr->defaultValue = Vorn_GetUid(rowPtr->defaultValue);
	    }
	}
	rowPtr->rowFlags |= VORN_CONFIG_INITIALIZED;
    }
}

/*
 * Replaces interp's result with a message of three parts.
 */

static void
SetMessage(Tcl_Interp *interp, const char *before, const char *word,
	const char *after)
{
    Tcl_ResetResult(interp);
    Tcl_AppendResult(interp, before, word, after, NULL);
}

/*
 *----------------------------------------------------------------------
 * FindConfigRow --
 *	Returns the visible row of an option name, exact or a unique
 *	abbreviation, with a synonym resolved to the row it stands for. On
 *	failure returns NULL with a message in interp. The table must be
 *	initialised.
 *----------------------------------------------------------------------
 */

static VornConfigSpec *
FindConfigRow(Tcl_Interp *interp, VornConfigSpec *table,
	const char *argvName, int needFlags, int hateFlags)
{
    VornConfigSpec *rowPtr, *matchPtr = NULL;
    size_t length = strlen(argvName);
    char c;

    /*
     * The rows are sifted by the character after the "-"; an empty name
     * has none and matches nothing.
     */

    if (length == 0) {
	SetMessage(interp, "unknown option \"", "", "\"");
	return NULL;
    }
    c = argvName[1];
    for (rowPtr = table; rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	if (rowPtr->optionName == NULL || rowPtr->optionName[1] != c
		|| strncmp(rowPtr->optionName, argvName, length) != 0
		|| !RowVisible(rowPtr, needFlags, hateFlags)) {
	    continue;
	}
	if (rowPtr->optionName[length] == '\0') {
	    matchPtr = rowPtr;
	    goto gotMatch;
	}
	if (matchPtr != NULL) {
	    SetMessage(interp, "ambiguous option \"", argvName, "\"");
	    return NULL;
	}
	matchPtr = rowPtr;
    }
    if (matchPtr == NULL) {
	SetMessage(interp, "unknown option \"", argvName, "\"");
	return NULL;
    }

gotMatch:
    if (matchPtr->type != VORN_CONFIG_SYNONYM) {
	return matchPtr;
    }
    for (rowPtr = table; rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	if (rowPtr->type != VORN_CONFIG_SYNONYM
		&& rowPtr->databaseName == matchPtr->databaseName
		&& RowVisible(rowPtr, needFlags, hateFlags)) {
	    return rowPtr;
	}
    }
    SetMessage(interp, "couldn't find synonym for option \"", argvName,
	    "\"");
    return NULL;
}

/*
 *----------------------------------------------------------------------
 * DoConfig --
 *	Applies one value to a row and then to each continuation row after
 *	it, by each row's type, into the widget record. valueIsUid says the
 *	value is already a uid. Returns TCL_OK, or TCL_ERROR with the
 *	parser's message; a failed field keeps its old value (attributes
 *	keep what the parser stored).
 *----------------------------------------------------------------------
 */

static int
DoConfig(Tcl_Interp *interp, VornWindow *winPtr, VornConfigSpec *rowPtr,
	const char *value, int valueIsUid, char *widgRec)
{
    int nullValue = (value[0] == '\0'
	    && (rowPtr->rowFlags & VORN_CONFIG_NULL_OK));

    while (1) {
	char *ptr = widgRec + rowPtr->fieldOffset;

	switch (rowPtr->type) {
	case VORN_CONFIG_BOOLEAN:
	    if (Tcl_GetBoolean(interp, value, (int *) ptr) != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_INT:
	    if (Vorn_GetInt(interp, value, (int *) ptr) != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_DOUBLE:
	    if (Tcl_GetDouble(interp, value, (double *) ptr) != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_STRING: {
	    char *oldStr = *(char **) ptr, *newStr = NULL;

	    if (!nullValue) {
		size_t n = strlen(value) + 1;

		newStr = (char *) ckalloc(n);
		memcpy(newStr, value, n);
	    }
	    *(char **) ptr = newStr;
	    if (oldStr != NULL) {
		ckfree(oldStr);
	    }
	    break;
	}
	case VORN_CONFIG_UID:
	    if (nullValue) {
		*(VornUid *) ptr = NULL;
	    } else {
		*(VornUid *) ptr = valueIsUid ? value : Vorn_GetUid(value);
	    }
	    break;
	case VORN_CONFIG_COLOR:
	    if (Vorn_GetColor(interp, value, (int *) ptr) != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_BORDER: {
	    VornBorder *newPtr = NULL;

	    if (!nullValue) {
		newPtr = Vorn_GetBorder(interp,
			valueIsUid ? value : Vorn_GetUid(value));
		if (newPtr == NULL) {
		    return TCL_ERROR;
		}
	    }
	    Vorn_FreeBorder(*(VornBorder **) ptr);
	    *(VornBorder **) ptr = newPtr;
	    break;
	}
	case VORN_CONFIG_JUSTIFY:
	    if (Vorn_GetJustify(interp, value, (VornJustify *) ptr)
		    != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_ANCHOR:
	    if (Vorn_GetAnchor(interp, value, (VornAnchor *) ptr) != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_WINDOW:
	    if (nullValue) {
		*(VornWindow **) ptr = NULL;
	    } else {
		VornWindow *w;

		Tcl_ResetResult(interp);
		w = Vorn_NameToWindow(interp, value, winPtr);
		if (w == NULL) {
		    return TCL_ERROR;
		}
		*(VornWindow **) ptr = w;
	    }
	    break;
	case VORN_CONFIG_COORD:
	    if (Vorn_GetCoord(interp, winPtr, value, (int *) ptr) != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_ATTR:
	    if (Vorn_GetAttr(interp, value, (int *) ptr) != TCL_OK) {
		return TCL_ERROR;
	    }
	    break;
	case VORN_CONFIG_CUSTOM:
	    if (rowPtr->custom != NULL) {
		if (rowPtr->custom->parse(rowPtr->custom->clientData,
			interp, winPtr, value, widgRec, rowPtr->fieldOffset)
			!= TCL_OK) {
		    return TCL_ERROR;
		}
		break;
	    }
	    /* A custom row without procedures is a broken table. */
	    /* FALLTHRU */
	default: {
	    char buf[64];

	    snprintf(buf, sizeof(buf), "bad config table: unknown type %d",
		    rowPtr->type);
	    Tcl_SetResult(interp, buf, TCL_VOLATILE);
	    return TCL_ERROR;
	}
	}
	rowPtr++;
	if (rowPtr->type == VORN_CONFIG_END || rowPtr->optionName != NULL) {
	    return TCL_OK;
	}
    }
}

/*
 *----------------------------------------------------------------------
 * Vorn_ConfigureWidget --
 *	Applies argv as option/value pairs to the widget record, then,
 *	unless VORN_CONFIG_ARGV_ONLY is set, fills every other visible
 *	option from the option database or the table default. Marks the
 *	rows given with VORN_CONFIG_OPTION_SPECIFIED. On error returns
 *	TCL_ERROR with the message in interp; the values applied before the
 *	error stay.
 *----------------------------------------------------------------------
 */

int
Vorn_ConfigureWidget(Tcl_Interp *interp, VornWindow *winPtr,
	VornConfigSpec *table, int argc, const char *argv[], char *widgRec,
	int flags)
{
    VornConfigSpec *rowPtr;
    int needFlags = flags & ~0xff;
    int hateFlags = ExcludedScreenBit(winPtr);
    char info[INFO_SPACE];

    InitTable(table);
    for (rowPtr = table; rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	rowPtr->rowFlags &= ~VORN_CONFIG_OPTION_SPECIFIED;
    }

    for (; argc > 0; argc -= 2, argv += 2) {
	rowPtr = FindConfigRow(interp, table, argv[0], needFlags,
		hateFlags);
	if (rowPtr == NULL) {
	    return TCL_ERROR;
	}
	if (argc < 2) {
	    SetMessage(interp, "value for \"", argv[0], "\" missing");
	    return TCL_ERROR;
	}
	if (DoConfig(interp, winPtr, rowPtr, argv[1], 0, widgRec)
		!= TCL_OK) {
	    snprintf(info, sizeof(info), "\n    (processing \"%.40s\" option)",
		    rowPtr->optionName);
	    Tcl_AddErrorInfo(interp, info);
	    return TCL_ERROR;
	}
	rowPtr->rowFlags |= VORN_CONFIG_OPTION_SPECIFIED;
    }

    if (flags & VORN_CONFIG_ARGV_ONLY) {
	return TCL_OK;
    }

    for (rowPtr = table; rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	const char *value = NULL;
	const char *what = "database entry for";

	if ((rowPtr->rowFlags & VORN_CONFIG_OPTION_SPECIFIED)
		|| rowPtr->optionName == NULL
		|| rowPtr->type == VORN_CONFIG_SYNONYM
		|| !RowVisible(rowPtr, needFlags, hateFlags)) {
	    continue;
	}
	if (rowPtr->databaseName != NULL) {
	    value = Vorn_GetOption(winPtr, rowPtr->databaseName,
		    rowPtr->databaseClass);
	}
	if (value == NULL) {
	    if (rowPtr->defaultValue == NULL
		    || (rowPtr->rowFlags & VORN_CONFIG_DONT_SET_DEFAULT)) {
		continue;
	    }
	    value = rowPtr->defaultValue;
	    what = "default value for";
	}
	if (DoConfig(interp, winPtr, rowPtr, value, 1, widgRec) != TCL_OK) {
	    snprintf(info, sizeof(info), "\n    (%s \"%.50s\" in widget \"%.50s\")",
		    what, rowPtr->databaseName != NULL
		    ? rowPtr->databaseName : "",
		    winPtr->pathName != NULL ? winPtr->pathName : "");
	    Tcl_AddErrorInfo(interp, info);
	    return TCL_ERROR;
	}
    }
    return TCL_OK;
}

/*
 * Releases a printed value by the release procedure that came with it.
 */

static void
ReleaseText(const char *text, Tcl_FreeProc *freeProc)
{
    if (freeProc == TCL_STATIC || freeProc == TCL_VOLATILE) {
	return;
    }
    if (freeProc == TCL_DYNAMIC) {
	ckfree((char *) text);
    } else {
	freeProc((char *) text);
    }
}

/*
 *----------------------------------------------------------------------
 * FormatConfigValue --
 *	Returns the text of a row's field. Numbers are printed into buffer
 *	(TCL_DOUBLE_SPACE bytes). *freeProcPtr receives how the text is to be
 *	released: NULL when it is owned elsewhere or lives in buffer.
 *----------------------------------------------------------------------
 */

static const char *
FormatConfigValue(VornWindow *winPtr, VornConfigSpec *rowPtr,
	char *widgRec, char *buffer, Tcl_FreeProc **freeProcPtr)
{
    char *ptr = widgRec + rowPtr->fieldOffset;
    const char *result = "";

    *freeProcPtr = NULL;
    switch (rowPtr->type) {
    case VORN_CONFIG_BOOLEAN:
	result = *(int *) ptr ? "1" : "0";
	break;
    case VORN_CONFIG_INT:
    case VORN_CONFIG_COORD:
	snprintf(buffer, TCL_DOUBLE_SPACE, "%d", *(int *) ptr);
	result = buffer;
	break;
    case VORN_CONFIG_DOUBLE:
	Tcl_PrintDouble(NULL, *(double *) ptr, buffer);
	result = buffer;
	break;
    case VORN_CONFIG_STRING:
	if (*(char **) ptr != NULL) {
	    result = *(char **) ptr;
	}
	break;
    case VORN_CONFIG_UID:
	if (*(VornUid *) ptr != NULL) {
	    result = *(VornUid *) ptr;
	}
	break;
    case VORN_CONFIG_COLOR: {
	const char *name = Vorn_NameOfColor(*(int *) ptr);

	if (name != NULL) {
	    result = name;
	}
	break;
    }
    case VORN_CONFIG_BORDER:
	if (*(VornBorder **) ptr != NULL) {
	    result = Vorn_NameOfBorder(*(VornBorder **) ptr);
	}
	break;
    case VORN_CONFIG_JUSTIFY:
	result = Vorn_NameOfJustify(*(VornJustify *) ptr);
	break;
    case VORN_CONFIG_ANCHOR:
	result = Vorn_NameOfAnchor(*(VornAnchor *) ptr);
	break;
    case VORN_CONFIG_WINDOW:
	if (*(VornWindow **) ptr != NULL) {
	    result = (*(VornWindow **) ptr)->pathName;
	}
	break;
    case VORN_CONFIG_ATTR:
	result = Vorn_NameOfAttr(*(int *) ptr);
	*freeProcPtr = TCL_DYNAMIC;
	break;
    case VORN_CONFIG_CUSTOM:
	if (rowPtr->custom != NULL) {
	    result = rowPtr->custom->print(rowPtr->custom->clientData,
		    winPtr, widgRec, rowPtr->fieldOffset, freeProcPtr);
	    if (result == NULL) {
		result = "";
		*freeProcPtr = NULL;
	    }
	    break;
	}
	/* FALLTHRU */
    default:
	result = "?? unknown type ??";
	break;
    }
    return result;
}

/*
 * Returns the information list of a row as a fresh string (free it with
 * ckfree): {optionName databaseName} for a synonym, else the names, the
 * class, the default and the current value.
 */

static char *
FormatConfigInfo(VornWindow *winPtr, VornConfigSpec *rowPtr, char *widgRec)
{
    const char *argv[5];
    char buffer[TCL_DOUBLE_SPACE];
    Tcl_FreeProc *freeProc = NULL;
    char *list;

    argv[0] = rowPtr->optionName;
    argv[1] = rowPtr->databaseName != NULL ? rowPtr->databaseName : "";
    if (rowPtr->type == VORN_CONFIG_SYNONYM) {
	return Tcl_Merge(2, argv);
    }
    argv[2] = rowPtr->databaseClass != NULL ? rowPtr->databaseClass : "";
    argv[3] = rowPtr->defaultValue != NULL ? rowPtr->defaultValue : "";
    argv[4] = FormatConfigValue(winPtr, rowPtr, widgRec, buffer, &freeProc);
    list = Tcl_Merge(5, argv);
    ReleaseText(argv[4], freeProc);
    return list;
}

/*
 *----------------------------------------------------------------------
 * Vorn_ConfigureInfo --
 *	Sets interp's result to the information list of one option, or,
 *	when argvName is NULL, to the list of the information lists of all
 *	visible options in table order. Returns TCL_OK, or TCL_ERROR for a
 *	name that finds no row.
 *----------------------------------------------------------------------
 */

int
Vorn_ConfigureInfo(Tcl_Interp *interp, VornWindow *winPtr,
	VornConfigSpec *table, char *widgRec, const char *argvName, int flags)
{
    VornConfigSpec *rowPtr;
    int needFlags = flags & ~0xff;
    int hateFlags = ExcludedScreenBit(winPtr);
    Tcl_DString ds;
    const char *leader = "{";
    char *list;

    InitTable(table);
    Tcl_ResetResult(interp);
    if (argvName != NULL) {
	rowPtr = FindConfigRow(interp, table, argvName, needFlags,
		hateFlags);
	if (rowPtr == NULL) {
	    return TCL_ERROR;
	}
	Tcl_SetResult(interp, FormatConfigInfo(winPtr, rowPtr, widgRec),
		TCL_DYNAMIC);
	return TCL_OK;
    }
    Tcl_DStringInit(&ds);
    for (rowPtr = table; rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	if (rowPtr->optionName == NULL
		|| !RowVisible(rowPtr, needFlags, hateFlags)) {
	    continue;
	}
	list = FormatConfigInfo(winPtr, rowPtr, widgRec);
	Tcl_DStringAppend(&ds, leader, -1);
	Tcl_DStringAppend(&ds, list, -1);
	Tcl_DStringAppend(&ds, "}", 1);
	ckfree(list);
	leader = " {";
    }
    Tcl_DStringResult(interp, &ds);
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_ConfigureValue --
 *	Sets interp's result to the current value of one option as text.
 *	Returns TCL_OK, or TCL_ERROR for a name that finds no row.
 *----------------------------------------------------------------------
 */

int
Vorn_ConfigureValue(Tcl_Interp *interp, VornWindow *winPtr,
	VornConfigSpec *table, char *widgRec, const char *argvName, int flags)
{
    VornConfigSpec *rowPtr;
    char buffer[TCL_DOUBLE_SPACE];
    Tcl_FreeProc *freeProc = NULL;
    const char *text;

    InitTable(table);
    Tcl_ResetResult(interp);
    rowPtr = FindConfigRow(interp, table, argvName, flags & ~0xff,
	    ExcludedScreenBit(winPtr));
    if (rowPtr == NULL) {
	return TCL_ERROR;
    }
    text = FormatConfigValue(winPtr, rowPtr, widgRec, buffer, &freeProc);
    if (freeProc == NULL) {
	Tcl_SetResult(interp, (char *) text, TCL_VOLATILE);
    } else {
	Tcl_SetResult(interp, (char *) text, freeProc);
    }
    return TCL_OK;
}

/*
 *----------------------------------------------------------------------
 * Vorn_FreeOptions --
 *	Frees the strings and borders held by the widget record for the
 *	rows that carry all the kind bits in needFlags, whatever the screen
 *	kind, and sets those fields to NULL.
 *----------------------------------------------------------------------
 */

void
Vorn_FreeOptions(VornConfigSpec *table, char *widgRec, int needFlags)
{
    VornConfigSpec *rowPtr;

    needFlags &= ~0xff;
    for (rowPtr = table; rowPtr->type != VORN_CONFIG_END; rowPtr++) {
	char *ptr = widgRec + rowPtr->fieldOffset;

	if ((rowPtr->rowFlags & needFlags) != needFlags) {
	    continue;
	}
	if (rowPtr->type == VORN_CONFIG_STRING) {
	    if (*(char **) ptr != NULL) {
		ckfree(*(char **) ptr);
		*(char **) ptr = NULL;
	    }
	} else if (rowPtr->type == VORN_CONFIG_BORDER) {
	    if (*(VornBorder **) ptr != NULL) {
		Vorn_FreeBorder(*(VornBorder **) ptr);
		*(VornBorder **) ptr = NULL;
	    }
	}
    }
}
