# Chapter 1: English lines of the scenes of chapter1.story, one for each Thai line, in order.
# The titles repeat the Thai titles, which decide the scene keys.

[ฉากเปิดเรื่อง 1]
Narrator | - | That night the sky over Torlune tore open into a violet rift, and shadows poured down onto the land.
Narrator | - | In the old cathedral, a young knight knelt before an altar that still gave off light.
Aiden | จริงจัง | As long as I stand, no one behind my shield will fall. This is my vow.
Vowkeeper | - | Your vow is written, knight of light. Do not forget it, even on the darkest day.

[ฉากเปิดเรื่อง 2]
Narrator | - | Years went by. The rift lay still, as if asleep, and Torlune had almost forgotten that night.
เสียงปริศนา | - | Wake up... the gate is about to open again.
Aiden | ตกใจ | Where did that voice come from? Are the cathedral bells ringing by themselves?

[ฉาก 1-1 ก่อนสู้]
Vowkeeper | - | Aiden, the seal on the shrine courtyard is weakening. Little things from the rift have crept in.
Aiden | จริงจัง | I will drive them out myself. This is where I made my vow.

[ฉาก 1-1 หลังสู้]
Aiden | เหนื่อย | They just keep coming... this is no accident.
Vowkeeper | - | The wind in the east has blown the wrong way for days. The cause may lie there.
Aiden | ยิ้ม | Then I will follow the wind.

[ฉาก 1-2 ก่อนสู้]
Narrator | - | The once calm meadow sways in confusion, as if the wind itself were lost.
Aiden | จริงจัง | This wind is not natural. Something is twisting it.
เสียงปริศนา | - | Keep walking, knight... the closer you come, the louder my voice grows.

[ฉาก 1-2 หลังสู้]
Aiden | ตกใจ | Wait... I can hear someone humming on the wind.
Narrator | - | A faint song drifts from the windmill path, so bright it hardly fits the gloomy fields.

[ฉาก 1-3 ก่อนสู้]
Lumi | ยิ้ม | Hehe, big knight! You heard my song too?
Aiden | ตกใจ | You're... floating in the air?
Lumi | - | I'm Lumi. I came down from the cloud island because my best friend, the wind, is sick. Help me out, okay?

[ฉาก 1-3 หลังสู้]
Lumi | ยิ้ม | Yay! We make a good team. I'm coming with you!
Aiden | ยิ้ม | Welcome, Lumi. Stay close to me. I will keep you safe.

[ฉาก 1-4 ก่อนสู้]
Narrator | - | The old windmill spins backwards, groaning each time its blades cut the air.
Lumi | โกรธ | That hawk is stealing my friend's wind! Let it go!
Aiden | จริงจัง | It's in the grip of a curse. Be careful, Lumi.

[ฉาก 1-4 หลังสู้]
Lumi | ยิ้ม | Listen! The windmill turns the right way again. The wind is singing again.
Aiden | - | But the curse did not start here. It was carried in from somewhere else.

[ฉาก 1-5 ก่อนสู้]
Lumi | เศร้า | This field used to have every colour... why has it all faded like this?
Narrator | - | Dull spores hang over the petals, draining their colour little by little.
Aiden | จริงจัง | We clear those spores first. Then the flowers can breathe.

[ฉาก 1-5 หลังสู้]
Lumi | ยิ้ม | Look! One flower has turned pink again!
Aiden | จริงจัง | The spores drift in from the forest edge. We must look there.

[ฉาก 1-6 ก่อนสู้]
Narrator | - | Cries for help echo from the forest edge. A group of villagers is trapped by the stream.
Raina | จริงจัง | Everyone stay behind me! Water, protect them!
Lumi | ตกใจ | That girl is fighting all alone! Let's go help, quick!

[ฉาก 1-6 หลังสู้]
Raina | ยิ้ม | Thank you. The villagers are safe. I'm Raina, keeper of the springs at the coastal shrine.
Raina | โกรธ | And you, sir knight, covered in wounds and still walking? Sit down right now. I'll heal you.
Aiden | ยิ้ม | I... would not dare to argue.

[ฉาก 1-7 ก่อนสู้]
Narrator | - | A violet mist covers the borderland. Every tree it touches withers.
Raina | เศร้า | This mist spoils the water. If it reaches the river, the villages downstream will suffer.
Aiden | จริงจัง | Hold the line. I will stand at the front.

[ฉาก 1-7 หลังสู้]
Lumi | เหนื่อย | Phew... those shield-bearers were so tough.
Aiden | - | The mist is thinning, but the closer we get to the rift, the thicker it will be.

[ฉาก 1-8 ก่อนสู้]
Narrator | - | The ancient ruins lie silent. On the walls, carvings show a great gate bound in chains.
Lumi | ตกใจ | S-something's moving over there! Is it a ghost?
Raina | จริงจัง | They are phantoms from the rift. Stay together.

[ฉาก 1-8 หลังสู้]
Aiden | จริงจัง | The words under the carving say: 'The wardens shall guard the gate until the last chain breaks.'
เสียงปริศนา | - | Wardens... they have guarded so long they forgot what they were guarding.
Lumi | ตกใจ | That voice again! It's been following us all along.

[ฉาก 1-9 ก่อนสู้]
Narrator | - | The curse spreads through the valley. Even the rocks rise up with violet eyes.
Aiden | ตกใจ | A stone golem! The rift's power has woken it.
Raina | จริงจัง | I'll keep healing from behind. Everyone, go!

[ฉาก 1-9 หลังสู้]
Raina | เหนื่อย | Is everyone all right? Drink some water first. No arguing.
Aiden | จริงจัง | The curse grows stronger with every step toward the rift. We must hurry.

[ฉาก 1-10 ก่อนสู้]
Narrator | - | Villagers who fled gather on the hillside, their eyes full of fear.
Lumi | ยิ้ม | Don't be afraid, everyone! I'll sing, and the wind will blow all the fear away.
Aiden | จริงจัง | We will guard this hill, so they can hear the song to the end.

[ฉาก 1-10 หลังสู้]
Lumi | ยิ้ม | See? Everyone's smiling now. The wind of hope has arrived.
Narrator | - | But on the horizon, the violet light of the great rift grows brighter and brighter.

[ฉาก 1-11 ก่อนสู้]
Narrator | - | On the night before the great rift, the heroes rest by a fire beneath a cracked sky.
Aiden | เศร้า | The night the rift first opened, I could protect no one. That is why my vow weighs more than my armour.
Raina | ยิ้ม | Then this time, let us help carry it. You don't have to carry it alone anymore.
Lumi | ยิ้ม | Yes! And no staying up late either. Raina said so, hehe.

[ฉาก 1-11 หลังสู้]
Narrator | - | The clink of chains rings out from the mist. A tall shadow watches them for a moment, then vanishes.
Aiden | จริงจัง | Who's there? ...He means us no harm. I can feel it.

[ฉาก 1-12 ก่อนสู้]
Warden | โกรธ | Stop right there! None shall pass this gate, in or out.
Aiden | จริงจัง | You are the warden from the carvings... your duty has become a cage.
เสียงปริศนา | - | Yes, my faithful warden. Crush them.
Warden | โกรธ | I... will guard... the gate!

[ฉาก 1-12 หลังสู้]
Narrator | - | The rift warden sinks down, its body melting into soft light, as if it can finally rest.
Orrin | จริงจัง | That was what remained of my brother wardens. Thank you for setting them free.
Orrin | - | I am Orrin, last warden of the rift gate. My chains will hold it sealed for now.
Aiden | ยิ้ม | Then fight with us, Orrin. You need not keep watch alone any longer.

[ฉากจบบท 1]
Narrator | - | The first rift is sealed, and the sky over Torlune is calm once more.
Orrin | จริงจัง | But the root of the curse is not here. It has reached south, into the emerald wood.
Narrator | - | A crystal arrow lands in front of them, a leaf tied to it with a short message.
Lumi | ตกใจ | 'The forest is dying. Please come.' ...We have to go!
