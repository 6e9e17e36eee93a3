# Frame time per scene, before and after culling: gnuplot -e "data='...'; out='...'" scenes.gp
set terminal pngcairo size 900,480 font ",10"
set output out
set title "Glimmoto: one frame of each scene, software target (ms, lower is better)"
set style data histograms
set style histogram clustered gap 1
set style fill solid 0.8 border -1
set boxwidth 0.9
set ylabel "ms a frame"
set xtics rotate by -30
set grid ytics
set key top left
plot data using 2:xtic(1) title "before: everything drawn", '' using 3 title "after: hidden quads culled"
