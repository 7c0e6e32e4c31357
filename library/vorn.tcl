# vorn.tcl --
#
#	The toolkit's library script, sourced when the toolkit starts. It is
#	where the widget classes get the bindings that give them their
#	keyboard and mouse behaviour.

package require Tcl 8.6
