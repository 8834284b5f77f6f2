# Shared by every wish side: the same steps as the runvane side's.
wm geometry . 640x480+100+100
. configure -background white
proc benchStart {} {
    update
    puts "window [winfo id .]"
    flush stdout
    set result [work]
    update
    puts "done $result"
    flush stdout
    while {![file exists $::env(QUIT)]} { after 5 }
    exit 0
}
