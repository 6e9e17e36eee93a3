# Frame time per scene, before and after culling:
#   gnuplot -e "data='FILE'; out='PNG'; what='TITLE'" scenes.gp
# FILE holds one line a scene: name, ms before, ms after.
if (!exists("what")) what = "one frame of each scene, software target"
set terminal pngcairo size 900,480 font ",10"
set output out
set title "Glimmoto: ".what." (ms, lower is better)"
set yrange [0:*]
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set ylabel "ms a frame"
set xtics rotate by -30
set grid ytics
set key top left
plot data using 2:xtic(1) title "before: everything drawn", '' using 3 title "after: hidden quads culled"
