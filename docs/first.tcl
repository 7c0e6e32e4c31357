label .l -text "Your name:"
entry .e -width 20 -textvariable name
checkbutton .c -text "Remember me" -variable remember
button .b -text Quit -command {
    puts "name: $name, remember: $remember"
    exit
}
pack .l .e .c .b -side top -anchor w -padx 1
focus .e
proc bgerror {message} {puts "error: $message\n$::errorInfo"}
