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

[ฉาก 2-1 ก่อนสู้]
Sylvara | โกรธ | Do you hear it? The trees are screaming. Those vines are no longer children of this forest.
Lumi | ตกใจ | The vines can walk!?

[ฉาก 2-1 หลังสู้]
Sylvara | - | My arrows remember what they used to be... it is a sad thing.
Sylvara | จริงจัง | The brook is ahead. If the water is still clear, we rest there.

[ฉาก 2-2 ก่อนสู้]
Varek | โกรธ | Back off, you vines! I haven't even had lunch yet!
Raina | ตกใจ | Someone's fighting by the brook! He's enormous.
Aiden | จริงจัง | Let's help him.

[ฉาก 2-2 หลังสู้]
Varek | ยิ้ม | Ha! Not bad at all. Name's Varek, woodcutter from the border villages.
Varek | จริงจัง | Cursed beasts come out of these woods every night. I'm going with you. Point me at something to chop.
Lumi | ยิ้ม | And let's find him something to eat. His stomach is louder than his axe.

[ฉาก 2-3 ก่อนสู้]
Narrator | - | The tree village is utterly silent. Every house is empty, and bowls still sit on the tables.
Sylvara | เศร้า | The elves fled when the violet mist came down. They left everything behind.
Orrin | จริงจัง | Not all of it is empty. Those shadows move.

[ฉาก 2-3 หลังสู้]
Raina | - | Look at this. A child's drawing: a great tree, and an old man sleeping beneath it.
Sylvara | จริงจัง | That is Eldrin, the tree-warden. Every elf child grows up on stories of him.

[ฉาก 2-4 ก่อนสู้]
Narrator | - | In the middle of the great glade stands a stag with antlers of wood, rotting and leaking violet mist.
Sylvara | เศร้า | It was once the protector of this glade... forgive me, old friend.
Aiden | จริงจัง | We will set it free as quickly as we can.

[ฉาก 2-4 หลังสู้]
Sylvara | เศร้า | I will plant this arrow here, so it can grow into a tree in his place.
Varek | - | I'm a woodcutter, but today I'd rather see a tree grow.

[ฉาก 2-5 ก่อนสู้]
Narrator | - | The violet mist is so thick they cannot see the tips of their blades. Bark armour clatters all around.
Orrin | จริงจัง | This mist is born of the rift. It is the breath of what lies behind the gate.
Lumi | จริงจัง | Then let my wind blow it away!

[ฉาก 2-5 หลังสู้]
Orrin | ตกใจ | My chains are glowing... that voice is deeper in the forest.
เสียงปริศนา | - | Last of the wardens... soon you will sleep like your brothers.
Orrin | โกรธ | I have never turned my back on a shadow, and I will not start today.

[ฉาก 2-6 ก่อนสู้]
Narrator | - | The pool glows a soft blue. A girl hides behind a rock, hugging a bag of seeds.
Mira | ตกใจ | D-don't come closer! These seeds are the garden's last hope...
Raina | ยิ้ม | Don't be afraid. We're here to help. Let us deal with those wasps first.

[ฉาก 2-6 หลังสู้]
Mira | ยิ้ม | Th-thank you. I'm Mira. The seeds say you're good people.
Mira | จริงจัง | I can turn bark into armour. Let me come with you. Let's grow together!

[ฉาก 2-7 ก่อนสู้]
Narrator | - | Below the earth, giant roots stretch out like veins and pulse with a slow beat.
Mira | เศร้า | These roots are crying... something is draining their strength.
Varek | จริงจัง | Then let's find whatever's doing it and chop it!

[ฉาก 2-7 หลังสู้]
Sylvara | จริงจัง | Every root leads the same way: to the heart of the forest.
Aiden | - | The closer we get, the more dangerous it will be. Everyone, be careful.

[ฉาก 2-8 ก่อนสู้]
Varek | ยิ้ม | Giant glowing mushrooms! One of those roasted would taste great.
Mira | ตกใจ | D-don't! They're poisonous, and... they're walking this way!

[ฉาก 2-8 หลังสู้]
Varek | เหนื่อย | Okay, okay. I won't eat any mushrooms around here. Promise.
Narrator | - | The drifting spores reflect a towering figure standing in a tree with a violet heart.

[ฉาก 2-9 ก่อนสู้]
Mossbeard | โกรธ | Halt, little ones! No one crosses this bridge to the heart of the forest.
Sylvara | ตกใจ | Mossbeard... the giant who guards the bridge. Has the curse taken you too?
Aiden | จริงจัง | We do not wish to hurt you, but we must get across.

[ฉาก 2-9 หลังสู้]
Mossbeard | เหนื่อย | The mist... is gone. I remember now. A voice whispered to me to close the bridge.
Mossbeard | เศร้า | That same voice took Eldrin, guardian of the forest's heart. Please, save him.

[ฉาก 2-10 ก่อนสู้]
Raina | จริงจัง | The water in this swamp is pitch black... I will cleanse it. Everyone, cover me.
เสียงปริศนา | - | A single jar of blessed water, to wash away the darkness of a whole forest?
Raina | โกรธ | How would I know unless I try!

[ฉาก 2-10 หลังสู้]
Raina | เหนื่อย | Haha... the water's clearer. Only a little, but really clearer.
Aiden | ยิ้ม | This time it's my turn to scold. Rest, Raina.

[ฉาก 2-11 ก่อนสู้]
Narrator | - | Violet roots bind the sacred tree gate shut, and bark-armoured soldiers stand guard in rows.
Orrin | จริงจัง | If my chains can seal, they can also unseal. Sylvara, help me.
Sylvara | จริงจัง | The forest will open the way for us once these guards can rest.

[ฉาก 2-11 หลังสู้]
Narrator | - | The gate slowly opens. Beyond it comes a roar that shakes the whole forest.
Mira | ตกใจ | The heart of the forest... it's beating violet!

[ฉาก 2-12 ก่อนสู้]
Guardian | โกรธ | Leave my forest! I will let no one touch this heart!
Sylvara | เศร้า | Eldrin, it's me, Sylvara... don't you remember me?
เสียงปริศนา | - | He slept too long to remember anyone. Now he listens only to me.
Aiden | จริงจัง | Then we will truly wake him. Everyone, form up!

[ฉาก 2-12 หลังสู้]
Narrator | - | The violet mist is driven out of the guardian, and the forest's heart beats green once more.
Eldrin | เหนื่อย | I... have dreamed a long nightmare. Thank you, all of you.
Eldrin | จริงจัง | I am Eldrin. I have slept long enough. From now on, my roots will stand beside you.
Sylvara | ยิ้ม | Welcome back, my guardian.

[ฉากจบบท 2]
Narrator | - | The emerald wood can breathe again, and its violet leaves slowly turn green.
เสียงปริศนา | - | Two seals now... how amusing. I will wait for you on the burning sands.
Orrin | จริงจัง | That voice came from the desert. The next gate lies there.
Aiden | จริงจัง | Wherever it waits for us, we go together.
