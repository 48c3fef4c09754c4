# Chapter 2: English lines of the scenes of chapter2.story, one for each Thai line, in order.
# The titles repeat the Thai titles, which decide the scene keys.

[ฉากเปิดบท 2 ตอน 1]
Narrator | - | South of Torlune lies the emerald wood, an ancient forest where the trees talk in the voice of the wind.
Narrator | - | But today its leaves are edged with violet, and the rootway twists as if in pain.
Sylvara | จริงจัง | You came. I am Sylvara, the one who sent that arrow.

[ฉากเปิดบท 2 ตอน 2]
Sylvara | เศร้า | The heart of the forest is sick. Its guardian slept for a hundred years, and something has woken him with darkness.
Orrin | จริงจัง | The same power that lies behind the rift gate. I can feel it.
Aiden | จริงจัง | Lead the way, Sylvara.
